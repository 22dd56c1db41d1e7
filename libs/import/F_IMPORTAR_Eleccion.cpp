// Step 0 of the import wizard: the data file, the entities to import, the format and the
// character set, and the grid of the chosen format's fields with the custom format's editor.
#include "F_IMPORTAR.h"

#include "F_MOD_CAMPO.h"
#include "clsGesImportacion.h"

#include "BFG_FIC.h"
#include "FormatosPersonalizados.h"
#include "ProcesadorFicheros.h"
#include "runtime/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds the frame of step 0 and adds it as a page of m_pila. Rows go into m_filas in the order of
// the manager's entities, so row n stands for entity n + 1 of the 1-based collection;
// chkDatos_Click, the two grid loaders and recogerEleccion all count on that match. The format and
// character set combos are created empty here.
void F_IMPORTAR::construirPaso0()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_0"));
    auto* v = new QVBoxLayout(fra);
    v->addWidget(texto(strObtenerMensaje(QStringLiteral("M_PASO0_TEXTO"))));
    v->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_FICH")))));
    auto* h = new QHBoxLayout;
    m_txt = new QLineEdit;
    m_txt->setObjectName(QStringLiteral("txt_0"));
    auto* buscar = new QPushButton(strObtenerMensaje(QStringLiteral("M_BUSCAR")));
    buscar->setObjectName(QStringLiteral("cmdBuscar"));
    h->addWidget(m_txt, 1);
    h->addWidget(buscar);
    v->addLayout(h);
    // A cancelled dialog returns an empty string, and then both the text and the remembered file
    // stay as they were. This handler stores only a path picked in the dialog, not one typed into
    // the box.
    connect(buscar, &QPushButton::clicked, this, [this] {
        const QString filtro = strObtenerMensaje(QStringLiteral("M_TODOS")) + QStringLiteral(" (*);;") +
                               strObtenerMensaje(QStringLiteral("M_TEXTO")) + QStringLiteral(" (*.txt)");
        const QString f = QFileDialog::getOpenFileName(this, windowTitle(), strExtraerRuta(m_txt->text()), filtro);
        if (!f.isEmpty()) {
            m_txt->setText(f);
            m_gestor.setStrParametroIni(QStringLiteral("Fichero"), f);
        }
    });

    auto* datos = new QFrame;
    datos->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(datos);
    g->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_DATIMP")))), 0, 0, 1, 3);
    for (int n = 0; n < m_gestor.colEntidades->count(); ++n) {
        auto e = m_gestor.entidad(n + 1);
        FilaEntidad f;
        f.chk = new QCheckBox(e->strDescripcionPlural);
        f.chk->setObjectName(QStringLiteral("chkDatos_%1").arg(n));
        f.lbl = new QLabel(e->strListaMensaje);
        f.cbo = new QComboBox;
        f.cbo->setObjectName(QStringLiteral("cboDatos_%1").arg(n));
        if (!e->strListaCodigo.isEmpty()) {
            rt::trap(QStringLiteral("Cargar Datos Importar"), [&] {
                auto lista = m_gestor.colListas->object<rt::Collection>(e->strListaCodigo);
                for (int i = 1; i <= lista->count(); ++i)
                    f.cbo->addItem(lista->object<rt::Collection>(i)->item(e->strListaCampo).toText());
            });
            // Adding the first item to an empty combo makes Qt select it, so the selection is
            // cleared here; otherwise the first value would count as the user's choice.
            f.cbo->setCurrentIndex(-1);
        } else {
            // Without a list there is nothing to choose. Label and combo are disabled as well as
            // hidden, because recogerEleccion looks at the enabled state to decide whether the
            // combo has a value.
            f.lbl->setVisible(false);
            f.lbl->setEnabled(false);
            f.cbo->setVisible(false);
            f.cbo->setEnabled(false);
        }
        g->addWidget(f.chk, n + 1, 0);
        g->addWidget(f.lbl, n + 1, 1);
        g->addWidget(f.cbo, n + 1, 2);
        // toggled also fires when code calls setChecked, which is how the cascade in
        // chkDatos_Click makes each row it changes update its own list and INI entry.
        connect(f.chk, &QCheckBox::toggled, this, [this, n] { chkDatos_Click(n); });
        m_filas.push_back(f);
    }
    v->addWidget(datos);

    auto* fto = new QHBoxLayout;
    fto->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_FTO")))));
    m_cboFormato = new QComboBox;
    m_cboFormato->setObjectName(QStringLiteral("cboFormato"));
    fto->addWidget(m_cboFormato, 1);
    fto->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_JUEGO")))));
    m_cboJuego = new QComboBox;
    m_cboJuego->setObjectName(QStringLiteral("cboJuego"));
    fto->addWidget(m_cboJuego);
    v->addLayout(fto);
    // The signal also comes when code fills the combo or selects an entry. While m_cargando is
    // set, neither the remembered format nor the grid is touched.
    connect(m_cboFormato, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_cargando)
            return;
        m_gestor.setStrParametroIni(QStringLiteral("Formato Importacion"), QString::number(i));
        CargarGridFormato();
    });
    connect(m_cboJuego, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_cargando)
            m_gestor.setStrParametroIni(QStringLiteral("Juego Caracteres"), QString::number(i));
    });

    m_picAviso = new QWidget;
    auto* av = new QVBoxLayout(m_picAviso);
    auto* titulo = new QLabel(QStringLiteral("<b><u>%1</u></b>").arg(strObtenerMensaje(QStringLiteral("M_NOTA_IMPORTANTE"))));
    titulo->setStyleSheet(QStringLiteral("color: red"));
    titulo->setAlignment(Qt::AlignCenter);
    m_lblAviso = new QLabel;
    m_lblAviso->setAlignment(Qt::AlignCenter);
    m_lblAviso->setWordWrap(true);
    av->addWidget(titulo);
    av->addWidget(m_lblAviso);
    v->addWidget(m_picAviso);

    m_grdFormatos = new QTableWidget(0, 6);
    m_grdFormatos->setObjectName(QStringLiteral("grdFormatos"));
    QStringList cab;
    // The heading keys carry a two-digit number, from M_GRID_01 to M_GRID_06.
    for (int i = 1; i <= 6; ++i)
        cab << strObtenerMensaje(QStringLiteral("M_GRID_%1").arg(i, 2, 10, QLatin1Char('0')));
    m_grdFormatos->setHorizontalHeaderLabels(cab);
    m_grdFormatos->verticalHeader()->setVisible(false);
    m_grdFormatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdFormatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grdFormatos, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_paso == 0)
            rt::ignoreErrors([&] { ModificarCampo(); });
    });
    v->addWidget(m_grdFormatos, 1);
    m_pila->addWidget(fra);
}

// The custom format is the last entry of the combo: with four entries it is index 3. The count has
// to be tested because an empty combo has index -1, which would equal count - 1 and pass for a
// selection.
bool F_IMPORTAR::booFormatoPersonalizadoSeleccionado() const
{
    return m_gestor.objFP && m_cboFormato->count() > 0 && m_cboFormato->currentIndex() == m_cboFormato->count() - 1;
}

std::int32_t F_IMPORTAR::lngEntidadesSeleccionadas() const
{
    std::int32_t n = 0;
    for (const FilaEntidad& f : m_filas)
        n += f.chk->isChecked() ? 1 : 0;
    return n;
}

// Runs for each toggle, by the user or by the cascade below. The first part keeps the row's own
// list and INI entry in step with its box; the rest, skipped while m_cargando is set, carries the
// change to related entities and reloads the grid. As the nested calls stop at that flag, the
// cascade goes one level deep.
void F_IMPORTAR::chkDatos_Click(int n)
{
    FilaEntidad& f = m_filas[std::size_t(n)];
    const bool marcado = f.chk->isChecked();
    // Rows without a list fail both tests, so their hidden label and combo stay disabled. The
    // second test also covers rows with a list while their frame is not the visible page.
    if (f.lbl->isVisibleTo(this) || !m_gestor.entidad(n + 1)->strListaCodigo.isEmpty()) {
        f.lbl->setEnabled(!marcado);
        f.cbo->setEnabled(!marcado);
    }
    // A ticked entity and a value from its list exclude each other: ticking disables the combo and
    // drops its choice, and unticking enables it again with nothing selected.
    if (!f.cbo->isEnabled())
        f.cbo->setCurrentIndex(-1);
    m_gestor.setStrParametroIni(QStringLiteral("Entidad_%1").arg(n), marcado ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_cargando)
        return;
    // Set before the boxes are changed, so that each nested toggle returns early and the grid is
    // loaded once, after the last of them.
    m_cargando = true;
    auto e = m_gestor.entidad(n + 1);
    // Ticking an entity also ticks the ones associated with it; unticking it also unticks the ones
    // that depend on it. A box already in the wanted state emits no signal.
    const rt::Collection& siguientes = marcado ? *e->colEntidadesAsociadas : *e->colEntidadesDependientes;
    for (const rt::Variant& nombre : siguientes) {
        // Entity numbers start at 1 and rows at 0. A number below 1 gives a negative row, which is
        // skipped.
        const int fila = m_gestor.lngNumeroEntidad(nombre.toText()) - 1;
        if (fila >= 0)
            m_filas[std::size_t(fila)].chk->setChecked(marcado);
    }
    CargarGridFormato();
    m_cargando = false;
}

// Empties the grid and fills it again for the current format, handing over to
// CargarGridFormatoPersonalizado when that is the custom one. Button 3 is disabled first and only
// the custom branch enables it. With no format selected the method returns before clearing, so the
// rows already there remain.
void F_IMPORTAR::CargarGridFormato()
{
    // The fields of the chosen format's layouts of the ticked entities.
    m_cmd[3]->setEnabled(false);
    const int i = m_cboFormato->currentIndex();
    if (i < 0)
        return;
    m_grdFormatos->setRowCount(0);
    m_picAviso->setVisible(false);
    if (booFormatoPersonalizadoSeleccionado()) {
        CargarGridFormatoPersonalizado();
        return;
    }
    // Combo index i is item i + 1 of the collection, so the last valid index is count - 1;
    // anything beyond has no layout to show.
    if (i >= m_gestor.colFormatosImportacion->count())
        return;
    auto fto = m_gestor.colFormatosImportacion->object<clsFtoImportacion>(i + 1);
    if (!fto->strNotaAviso.trimmed().isEmpty()) {
        m_lblAviso->setText(fto->strNotaAviso);
        m_picAviso->setVisible(true);
    }
    for (int n = 0; n < int(m_filas.size()); ++n) {
        if (!m_filas[std::size_t(n)].chk->isChecked())
            continue;
        auto e = m_gestor.entidad(n + 1);
        rt::Collection campos;
        fto->objGesFicheros->ObtenerDatosFormato(e->strTipoRegistro, campos);
        for (int c = 1; c <= campos.count(); ++c) {
            // The field's data are read by position: 3 and 5 are shown as whole numbers and 6 as
            // text, 7 is the value, 8 and 9 serve for the title, a nonzero 11 marks the
            // identifying field and 13 holds attributes separated by commas.
            auto campo = campos.object<rt::Collection>(c);
            // Viewer attributes: hidden fields get no row; VDEF= names the value of the
            // field that identifies the record type.
            bool oculto = false;
            const bool identifica = campo->item(11).toDouble() != 0;
            QString valor = campo->item(7).toText();
            // Attributes are compared trimmed and in capitals: " vdef=a1" becomes "VDEF=A1", and
            // mid(5) leaves "A1", so the value shown is in capitals too.
            for (const QString& a : campo->item(13).toText().split(QLatin1Char(','))) {
                const QString at = a.trimmed().toUpper();
                if (at == QLatin1String("FILLER") || at == QLatin1String("OCULTO") ||
                    at == QLatin1String("IMPORTACION_OCULTO"))
                    oculto = true;
                else if (at.startsWith(QLatin1String("VDEF=")) && identifica)
                    valor = at.mid(5);
            }
            if (oculto)
                continue;
            CargarCampoEnGrid({e->strDescricion, strTituloCampo(e->strTipoRegistro, *campo, false),
                               QString::number(campo->item(3).toText().toInt()),
                               QString::number(campo->item(5).toText().toInt()), campo->item(6).toText(),
                               identifica ? valor : QString()});
        }
    }
    AjustarColumnas(m_grdFormatos);
}

// A blank title in item 9 falls back to item 8 unchanged; otherwise the manager gets both and
// supplies the text to show.
QString F_IMPORTAR::strTituloCampo(const QString& formato, const rt::Collection& campo, bool personalizado) const
{
    QString titulo = campo.item(9).toText().trimmed();
    if (titulo.isEmpty())
        return campo.item(8).toText();
    return m_gestor.strTituloCampo(formato, campo.item(8).toText(), titulo, personalizado);
}

// Appends one row. Cells beyond the sixth are ignored, and a shorter list leaves the last columns
// without an item.
void F_IMPORTAR::CargarCampoEnGrid(const QStringList& celdas)
{
    const int fila = m_grdFormatos->rowCount();
    m_grdFormatos->insertRow(fila);
    for (int k = 0; k < 6 && k < celdas.size(); ++k) {
        auto* it = new QTableWidgetItem(celdas[k]);
        // Columns 0 and 1 are aligned left, 2 to 4 centred and 5 right.
        it->setTextAlignment(k < 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                   : k < 5 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        m_grdFormatos->setItem(fila, k, it);
    }
}

// Fills the grid and m_colCamposFormato in parallel, so that entry k names the format and field of
// row k. Only the vector is cleared here: the grid must arrive empty, as CargarGridFormato leaves
// it, or the two would no longer match.
void F_IMPORTAR::CargarGridFormatoPersonalizado()
{
    m_cmd[3]->setEnabled(true);
    m_colCamposFormato.clear();
    rt::trap(QStringLiteral("Cargar Grid Formato Personalizado"), [&] {
        for (int n = 0; n < int(m_filas.size()); ++n) {
            if (!m_filas[std::size_t(n)].chk->isChecked())
                continue;
            auto e = m_gestor.entidad(n + 1);
            rt::Collection campos;
            m_gestor.objFP->ObtenerDatosFormato(e->strTipoRegistro, campos);
            for (int c = 1; c <= campos.count(); ++c) {
                auto campo = campos.object<rt::Collection>(c);
                // Here the whole attribute text is compared, not each part of a list, so fields
                // marked FILLER or OCULTO do get a row.
                if (campo->item(13).toText() == QLatin1String("IMPORTACION_OCULTO"))
                    continue;
                const bool identifica = campo->item(11).toDouble() != 0;
                CargarCampoEnGrid({e->strDescricion, strTituloCampo(e->strTipoRegistro, *campo, true),
                                   QString::number(campo->item(3).toText().toInt()),
                                   QString::number(campo->item(5).toText().toInt()), campo->item(6).toText(),
                                   identifica ? campo->item(7).toText() : QString()});
                m_colCamposFormato.emplace_back(e->strTipoRegistro, campo->item(8).toText());
            }
        }
    });
    AjustarColumnas(m_grdFormatos);
}

// Opens the editor on the field of the current row, for the custom format only. The row number is
// checked against m_colCamposFormato, which also covers -1, the value when no row is current.
void F_IMPORTAR::ModificarCampo()
{
    if (!booFormatoPersonalizadoSeleccionado())
        return;
    const int fila = m_grdFormatos->currentRow();
    if (fila < 0 || fila >= int(m_colCamposFormato.size()))
        return;
    const QString formato = m_colCamposFormato[std::size_t(fila)].first;
    const QString campo = m_colCamposFormato[std::size_t(fila)].second;
    bool aceptado = false;
    rt::trap(QStringLiteral("Modificar Campo"), [&] {
        // The editor lives only inside this block, so its result is copied to aceptado before it
        // is destroyed.
        F_MOD_CAMPO editor(m_gestor, m_grdFormatos->item(fila, 0)->text(), formato, campo, this);
        editor.exec();
        aceptado = editor.booAceptar;
    });
    // Reloading rebuilds the rows and loses the selection, hence the same row number is selected
    // again.
    if (aceptado) {
        CargarGridFormato();
        SeleccionarFilaGrid(fila);
    }
}

void F_IMPORTAR::SeleccionarFilaGrid(int fila)
{
    rt::ignoreErrors([&] {
        m_grdFormatos->selectRow(fila);
        // Scrolling two rows further first and then back leaves the following rows in view where
        // there is room. The target stops at the last row: with 10 rows and fila 8, min(10, 9)
        // gives 9.
        m_grdFormatos->scrollToItem(m_grdFormatos->item(std::min(fila + 2, m_grdFormatos->rowCount() - 1), 0));
        m_grdFormatos->scrollToItem(m_grdFormatos->item(fila, 0));
    });
}
