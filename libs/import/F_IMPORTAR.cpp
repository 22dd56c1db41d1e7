#include "F_IMPORTAR.h"

#include "F_MOD_CAMPO.h"
#include "clsGesImportacion.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "FormatosPersonalizados.h"
#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>


namespace {
std::function<void(const QString&)>& mostrarFichero()
{
    static std::function<void(const QString&)> f;
    return f;
}
constexpr double kTwipsPorPixel = 15.0;
// Width of a counter of step 1 and of its heading, in pixels.
constexpr int kAnchoContador = 110;
// Inner margin of an entity's box of step 1, in pixels.
constexpr int kMargenFila = 8;
} // namespace

void F_IMPORTAR::setMostrarFichero(std::function<void(const QString&)> mostrar) { mostrarFichero() = std::move(mostrar); }

F_IMPORTAR::F_IMPORTAR(clsGesImportacion& gestor, QWidget* parent)
    : QWidget(parent), m_gestor(gestor), m_proceso(std::make_unique<importacion::ProcesoImportacion>(gestor))
{
    setObjectName(QStringLiteral("F_IMPORTAR"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(656, 509);  // 9840 x 7635 twips
    strIdioma = gestor.strIdioma;
    setWindowTitle(strObtenerMensaje(QStringLiteral("M_CAPTION")));

    auto* raiz = new QVBoxLayout(this);
    m_pila = new QStackedWidget(this);
    raiz->addWidget(m_pila, 1);
    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    const char* claves[] = {"M_ANTERIOR", "M_SIGUIENTE", "M_SALIR", "M_LST_RECHAZADOS", "M_LST_ERRORES"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(strObtenerMensaje(QString::fromLatin1(claves[i])), this);
        b->setObjectName(QStringLiteral("cmd_%1").arg(i));
        m_cmd.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Pulsar(i); });
    }
    barra->addWidget(m_cmd[3]);
    barra->addWidget(m_cmd[4]);
    barra->addStretch(1);
    barra->addWidget(m_cmd[0]);
    barra->addWidget(m_cmd[1]);
    barra->addWidget(m_cmd[2]);

    construirPaso0();
    construirPaso1();
    construirPaso2();
    construirPaso3();
    for (int k = 0; k < 4; ++k)
        if (auto* f = qobject_cast<QFrame*>(m_pila->widget(k)))
            f->setToolTip(strObtenerMensaje(QStringLiteral("M_PASO")) + QStringLiteral(" - ") + QString::number(k + 1));
    LeerAnchosColumnas();
    MostrarPaso();

    // Choices of the last run.
    m_cargando = true;
    for (int n = 0; n < int(m_filas.size()); ++n) {
        const int v = m_gestor.strParametroIni(QStringLiteral("Entidad_%1").arg(n)).toInt();
        m_filas[std::size_t(n)].chk->setChecked(v == 1);
        chkDatos_Click(n);
    }
    m_cboJuego->addItems({QStringLiteral("ANSI"), QStringLiteral("ASCII")});
    bool ok = false;
    const int juego = m_gestor.strParametroIni(QStringLiteral("Juego Caracteres")).toInt(&ok);
    m_cboJuego->setCurrentIndex(ok && juego >= 0 && juego < 2 ? juego : 0);
    for (const rt::Variant& v : *m_gestor.colFormatosImportacion)
        m_cboFormato->addItem(v.as<clsFtoImportacion>()->strDescripcion);
    if (m_gestor.objFP)
        m_cboFormato->addItem(strObtenerMensaje(QStringLiteral("M_FORMATO_PERSONALIZADO")));
    const int fto = m_gestor.strParametroIni(QStringLiteral("Formato Importacion")).toInt(&ok);
    m_cboFormato->setCurrentIndex(ok && fto >= 0 && fto < m_cboFormato->count() ? fto : -1);
    m_txt->setText(m_gestor.strParametroIni(QStringLiteral("Fichero")));
    m_cargando = false;
    if (m_cboFormato->currentIndex() < 0 && m_cboFormato->count() > 0)
        m_cboFormato->setCurrentIndex(0);  // its handler remembers it
    CargarGridFormato();
}

F_IMPORTAR::~F_IMPORTAR() = default;

QString F_IMPORTAR::strObtenerMensaje(const QString& clave) const
{
    QString r;
    rt::ignoreErrors([&] { r = m_gestor.objGestorMensajes->strMensaje(clave); });
    return r;
}

QLabel* F_IMPORTAR::texto(const QString& t)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    return l;
}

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
            f.cbo->setCurrentIndex(-1);
        } else {
            f.lbl->setVisible(false);
            f.lbl->setEnabled(false);
            f.cbo->setVisible(false);
            f.cbo->setEnabled(false);
        }
        g->addWidget(f.chk, n + 1, 0);
        g->addWidget(f.lbl, n + 1, 1);
        g->addWidget(f.cbo, n + 1, 2);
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

void F_IMPORTAR::construirPaso1()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_1"));
    auto* v = new QVBoxLayout(fra);
    v->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_PASO1")))));
    v->addWidget(texto(strObtenerMensaje(QStringLiteral("M_PASO1_TEXTO"))));
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(strObtenerMensaje(QStringLiteral("M_FICHERO_DATOS"))));
    m_lblFichero = new QLabel;
    m_lblTama = new QLabel;
    m_lblProgreso = new QLabel(QStringLiteral("0%"));
    m_lblProgreso->setVisible(false);
    h->addWidget(m_lblFichero, 1);
    h->addWidget(m_lblProgreso);
    h->addWidget(m_lblTama);
    v->addLayout(h);
    auto* cab = new QHBoxLayout;
    m_cabContadores = cab;
    cab->addStretch(1);
    for (const char* k : {"M_PROCESADOS", "M_CORRECTOS", "M_ERRONEOS", "M_RECHAZADOS"}) {
        auto* l = new QLabel(strObtenerMensaje(QString::fromLatin1(k)));
        l->setWordWrap(true);
        l->setFixedWidth(kAnchoContador);
        l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        cab->addWidget(l);
    }
    v->addLayout(cab);
    auto* cont = new QWidget;
    m_filasPaso1 = new QVBoxLayout(cont);
    m_filasPaso1->setContentsMargins(0, 0, 0, 0);
    v->addWidget(cont, 1);
    auto* otros = new QHBoxLayout;
    m_filaOtros = otros;
    otros->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_OTROS")))), 1);
    m_lblOtros = new QLabel(QStringLiteral("0"));
    m_lblOtros->setObjectName(QStringLiteral("lblRechazados_99"));
    m_lblOtros->setFixedWidth(kAnchoContador);
    m_lblOtros->setAlignment(Qt::AlignRight);
    otros->addWidget(m_lblOtros);
    v->addLayout(otros);
    m_pila->addWidget(fra);
}

void F_IMPORTAR::construirPaso2()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_2"));
    auto* v = new QVBoxLayout(fra);
    auto* aviso = new QLabel(strObtenerMensaje(QStringLiteral("M_AVISO_IMPORTAR")));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #0000C0; font-size: 12pt; font-weight: bold"));
    v->addWidget(aviso);
    for (int k = 0; k < 4; ++k) {
        m_lblFrase[k] = new QLabel;
        m_lblFrase[k]->setWordWrap(true);
    }
    for (const rt::Variant& ve : *m_gestor.colEntidades) {
        auto e = ve.as<clsEntidad>();
        if (e->booComprobarExistencia())
            for (int k = 0; k < 4 && k < e->colFrases->count(); ++k)
                m_lblFrase[k]->setText(e->colFrases->item(k + 1).toText());
    }
    // The question about the held perceptors, shown only when a declarant is held.
    m_eleccion = new QWidget;
    m_eleccion->setObjectName(QStringLiteral("eleccion"));
    auto* ve = new QVBoxLayout(m_eleccion);
    ve->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_eleccion);
    ve->addWidget(m_lblFrase[0]);
    ve->addWidget(m_lblFrase[1]);
    auto* grupo = new QButtonGroup(fra);
    grupo->setExclusive(false);
    for (int k = 0; k < 2; ++k) {
        auto* h = new QHBoxLayout;
        auto* o = new QRadioButton;
        o->setObjectName(QStringLiteral("opt_%1").arg(k));
        m_opt.push_back(o);
        h->addSpacing(60);
        h->addWidget(o);
        h->addWidget(m_lblFrase[2 + k], 1);
        m_lblFrase[2 + k]->installEventFilter(this);
        ve->addLayout(h);
        connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                m_opt[std::size_t(1 - k)]->setChecked(false);
        });
    }
    v->addStretch(1);
    m_pila->addWidget(fra);
}

void F_IMPORTAR::construirPaso3()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_3"));
    auto* v = new QVBoxLayout(fra);
    m_lbl9 = new QLabel;
    m_lbl9->setObjectName(QStringLiteral("lbl_9"));
    m_lbl9->setStyleSheet(QStringLiteral("font-weight: bold"));
    v->addWidget(m_lbl9);
    m_lblResumen = new QLabel;
    m_lblResumen->setObjectName(QStringLiteral("lblResumen"));
    v->addWidget(m_lblResumen);
    m_lblAvisos = new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_AVISOS_IMPORTACION"))));
    m_lblAvisos->setVisible(false);
    v->addWidget(m_lblAvisos);
    m_lstErrores = new QListWidget;
    m_lstErrores->setObjectName(QStringLiteral("lstErrores"));
    m_lstErrores->setVisible(false);
    v->addWidget(m_lstErrores, 10);
    v->addStretch(1);
    m_pila->addWidget(fra);
}

QTableWidget* F_IMPORTAR::GrdEntidad(int r) const
{
    return r >= 0 && r < int(m_paso1.size()) ? m_paso1[std::size_t(r)].grid : nullptr;
}

QLabel* F_IMPORTAR::lblContador(int r, int columna) const
{
    return r >= 0 && r < int(m_paso1.size()) ? m_paso1[std::size_t(r)].contadores[columna] : nullptr;
}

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

std::int32_t F_IMPORTAR::lngMsgBox(const QString& p_strCaption, std::int32_t p_lngParametros, const QString& p_strTitulo)
{
    std::int32_t r = 0;
    rt::ignoreErrors([&] { r = rt::msgBox(p_strCaption, p_lngParametros, p_strTitulo); });
    return r;
}

std::int32_t F_IMPORTAR::MensajeSiNo(const QString& p_strMensaje) { return lngMsgBox(p_strMensaje, 36, windowTitle()); }

void F_IMPORTAR::chkDatos_Click(int n)
{
    FilaEntidad& f = m_filas[std::size_t(n)];
    const bool marcado = f.chk->isChecked();
    if (f.lbl->isVisibleTo(this) || !m_gestor.entidad(n + 1)->strListaCodigo.isEmpty()) {
        f.lbl->setEnabled(!marcado);
        f.cbo->setEnabled(!marcado);
    }
    if (!f.cbo->isEnabled())
        f.cbo->setCurrentIndex(-1);
    m_gestor.setStrParametroIni(QStringLiteral("Entidad_%1").arg(n), marcado ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_cargando)
        return;
    m_cargando = true;
    auto e = m_gestor.entidad(n + 1);
    const rt::Collection& siguientes = marcado ? *e->colEntidadesAsociadas : *e->colEntidadesDependientes;
    for (const rt::Variant& nombre : siguientes) {
        const int fila = m_gestor.lngNumeroEntidad(nombre.toText()) - 1;
        if (fila >= 0)
            m_filas[std::size_t(fila)].chk->setChecked(marcado);
    }
    CargarGridFormato();
    m_cargando = false;
}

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
            auto campo = campos.object<rt::Collection>(c);
            // Viewer attributes: hidden fields get no row; VDEF= names the value of the
            // field that identifies the record type.
            bool oculto = false;
            const bool identifica = campo->item(11).toDouble() != 0;
            QString valor = campo->item(7).toText();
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
}

QString F_IMPORTAR::strTituloCampo(const QString& formato, const rt::Collection& campo, bool personalizado) const
{
    QString titulo = campo.item(9).toText().trimmed();
    if (titulo.isEmpty())
        return campo.item(8).toText();
    return m_gestor.strTituloCampo(formato, campo.item(8).toText(), titulo, personalizado);
}

void F_IMPORTAR::CargarCampoEnGrid(const QStringList& celdas)
{
    const int fila = m_grdFormatos->rowCount();
    m_grdFormatos->insertRow(fila);
    for (int k = 0; k < 6 && k < celdas.size(); ++k) {
        auto* it = new QTableWidgetItem(celdas[k]);
        it->setTextAlignment(k < 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                   : k < 5 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        m_grdFormatos->setItem(fila, k, it);
    }
}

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
}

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
        F_MOD_CAMPO editor(m_gestor, m_grdFormatos->item(fila, 0)->text(), formato, campo, this);
        editor.exec();
        aceptado = editor.booAceptar;
    });
    if (aceptado) {
        CargarGridFormato();
        SeleccionarFilaGrid(fila);
    }
}

void F_IMPORTAR::SeleccionarFilaGrid(int fila)
{
    rt::ignoreErrors([&] {
        m_grdFormatos->selectRow(fila);
        m_grdFormatos->scrollToItem(m_grdFormatos->item(std::min(fila + 2, m_grdFormatos->rowCount() - 1), 0));
        m_grdFormatos->scrollToItem(m_grdFormatos->item(fila, 0));
    });
}

void F_IMPORTAR::MostrarPaso()
{
    m_pila->setCurrentIndex(m_paso);
    m_cmd[0]->setEnabled(m_paso == 2);
    m_cmd[1]->setEnabled(m_paso != 3);
    m_cmd[1]->setText(strObtenerMensaje(m_paso == 2 ? QStringLiteral("M_IMPORTAR") : QStringLiteral("M_SIGUIENTE")));
    m_cmd[4]->setVisible(m_paso == 1);
    m_cmd[3]->setVisible(m_paso <= 1);
    if (m_paso == 0) {
        m_cmd[3]->setText(strObtenerMensaje(QStringLiteral("M_MODIFICAR_CAMPO")));
    } else if (m_paso == 1) {
        m_cmd[3]->setText(strObtenerMensaje(QStringLiteral("M_REGISTROS_RECHAZADOS")));
    }
    m_lblFichero->setText(m_txt->text());
    m_lblTama->clear();
    QFileInfo fi(m_txt->text());
    if (fi.isFile())
        m_lblTama->setText(QLocale::system().toString(qlonglong(fi.size())) + QLatin1Char(' ') +
                           strObtenerMensaje(QStringLiteral("M_BYTES")));
    const bool eleccion = m_proceso->booRetenedorExistente;
    for (int k = 0; k < 4; ++k)
        m_lblFrase[k]->setEnabled(eleccion);
    for (QRadioButton* o : m_opt)
        o->setEnabled(eleccion);
    m_eleccion->setVisible(eleccion);
}

void F_IMPORTAR::Pulsar(int indice)
{
    rt::trap(QStringLiteral("cmd Click"), [&] {
        switch (indice) {
        case 0:
            --m_paso;
            EntrarPaso(false);
            break;
        case 1:
            if (booValidarPaso()) {
                ++m_paso;
                EntrarPaso(true);
            }
            break;
        case 2:
            close();
            break;
        case 3:
            if (m_paso != 0)
                MostrarRechazados();
            else
                ModificarCampo();
            break;
        case 4:
            m_gestor.objArbolErrores->MostrarVentana(*m_gestor.objMensajesErrores, true);
            break;
        default:
            break;
        }
    });
}

void F_IMPORTAR::EntrarPaso(bool adelante)
{
    m_paso = std::clamp(m_paso, 0, 3);
    MostrarPaso();
    m_ocupado = true;
    if (m_paso == 1 && adelante) {
        CargarEntidadesProceso();
        ProcesarFichero();
    } else if (m_paso == 2) {
        for (QRadioButton* o : m_opt)
            o->setChecked(false);
    } else if (m_paso == 3) {
        std::vector<std::pair<QWidget*, bool>> estados;
        for (QWidget* w : findChildren<QWidget*>())
            estados.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
        for (auto& [w, en] : estados)
            w->setEnabled(false);
        m_lbl9->setText(strObtenerMensaje(QStringLiteral("M_IMPORTANDO")));
        QStringList textos;
        m_proceso->RealizarImportacion(m_opt[1]->isChecked(), textos);
        for (auto& [w, en] : estados)
            w->setEnabled(en);
        m_lstErrores->addItems(textos);
        if (m_lstErrores->count() > 0)
            m_lstErrores->setCurrentRow(m_lstErrores->count() - 1);
        m_lstErrores->setVisible(m_lstErrores->count() > 0);
        m_lblAvisos->setVisible(m_lstErrores->count() > 0);
        m_lbl9->setText(strObtenerMensaje(QStringLiteral("M_FINAL_IMPORTACION")));
        QStringList resumen{strObtenerMensaje(QStringLiteral("M_IMPORTADOS"))};
        for (const importacion::FilaProceso& f : m_proceso->filas)
            resumen << QStringLiteral("    %1: %2").arg(f.entidad->strDescripcionPlural,
                                                         QLocale().toString(m_proceso->lngImportados(f.entidad->strNombre)));
        m_lblResumen->setText(resumen.join(u'\n'));
        m_cmd[0]->setEnabled(false);
        m_cmd[1]->setEnabled(false);
    }
    m_ocupado = false;
}

bool F_IMPORTAR::booValidarPaso()
{
    auto aviso = [&](const QString& texto, QWidget* foco) {
        lngMsgBox(texto, 64, windowTitle());
        if (foco)
            foco->setFocus();
        return false;
    };
    if (m_paso == 0) {
        if (m_txt->text().trimmed().isEmpty())
            return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_FALTA_FICHERO")), m_txt);
        if (!booExisteFichero(m_txt->text()))
            return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_FICHERO_NO_ENCONTRADO")), m_txt);
        m_gestor.setStrParametroIni(QStringLiteral("Fichero"), m_txt->text());
        if (lngEntidadesSeleccionadas() == 0)
            return aviso(strObtenerMensaje(QStringLiteral("M_SELECCIONAR_ENTIDAD")), nullptr);
        for (const FilaEntidad& f : m_filas)
            if (!f.cbo->isHidden() && f.cbo->isEnabled() && f.cbo->currentIndex() < 0)
                return aviso(f.lbl->text(), f.cbo);
        if (m_cboFormato->currentIndex() < 0)
            return aviso(strObtenerMensaje(QStringLiteral("M_SELECCIONAR_FORMATO")), m_cboFormato);
        return true;
    }
    if (m_paso == 2) {
        for (QRadioButton* o : m_opt)
            if (!o->isEnabled() || o->isChecked())
                return true;
        return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_SELECCION")), nullptr);
    }
    return true;
}

void F_IMPORTAR::recogerEleccion()
{
    auto& p = *m_proceso;
    for (int n = 0; n < int(m_filas.size()); ++n) {
        p.chkDatos[std::size_t(n)] = m_filas[std::size_t(n)].chk->isChecked() ? 1 : 0;
        p.cboDatos[std::size_t(n)] = m_filas[std::size_t(n)].cbo->isEnabled() ? m_filas[std::size_t(n)].cbo->currentIndex() : -1;
    }
    p.strFichero = m_txt->text();
    p.booAscii = m_cboJuego->currentText().trimmed().toUpper() == QLatin1String("ASCII");
    p.intFormato = m_cboFormato->currentIndex();
}

void F_IMPORTAR::CargarEntidadesProceso()
{
    recogerEleccion();
    m_proceso->CargarEntidadesProceso();
    while (QLayoutItem* it = m_filasPaso1->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_paso1.clear();
    for (const importacion::FilaProceso& fp : m_proceso->filas) {
        auto* caja = new QFrame;
        caja->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(caja);
        v->setContentsMargins(kMargenFila, kMargenFila, kMargenFila, kMargenFila);
        // The headings and the "others" counter stand above and below the counters of the rows.
        const int derecha = kMargenFila + caja->frameWidth();
        m_cabContadores->setContentsMargins(0, 0, derecha, 0);
        m_filaOtros->setContentsMargins(0, 0, derecha, 0);
        auto* h = new QHBoxLayout;
        FilaPaso1 f;
        f.entidad = new QLabel(QStringLiteral("<b>%1</b>").arg(fp.entidad->strDescripcionPlural));
        h->addWidget(f.entidad, 1);
        for (auto*& c : f.contadores) {
            c = new QLabel(QStringLiteral("0"));
            c->setFixedWidth(kAnchoContador);
            c->setAlignment(Qt::AlignRight);
            h->addWidget(c);
        }
        v->addLayout(h);
        const importacion::Rejilla& r = fp.rejilla;
        f.grid = new QTableWidget(1, importacion::Rejilla::kColumnas);
        f.grid->setHorizontalHeaderLabels(r.cabeceras);
        f.grid->verticalHeader()->setVisible(false);
        f.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < importacion::Rejilla::kColumnas; ++c) {
            const int px = int(r.anchos[std::size_t(c)] / kTwipsPorPixel);
            f.grid->setColumnHidden(c, px == 0);
            f.grid->setColumnWidth(c, px);
        }
        v->addWidget(f.grid, 1);
        m_filasPaso1->addWidget(caja, 1);
        m_paso1.push_back(f);
    }
}

void F_IMPORTAR::ProcesarFichero()
{
    for (QPushButton* b : m_cmd)
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lblProgreso->setVisible(true);
    m_proceso->progreso = [this](std::int64_t leidos, std::int64_t total) {
        const double pct = total < 1 ? 100.0 : std::round(double(leidos) / double(total) * 10000.0) / 100.0;
        m_lblProgreso->setText(QLocale::system().toString(pct, 'f', 2) + QLatin1Char('%'));
    };
    m_proceso->ProcesarFichero(booFormatoPersonalizadoSeleccionado());
    m_proceso->progreso = nullptr;
    m_lblProgreso->setVisible(false);
    QApplication::restoreOverrideCursor();
    MostrarResultados();
    for (QPushButton* b : m_cmd)
        b->setEnabled(true);
    m_cmd[0]->setEnabled(false);
    m_cmd[3]->setEnabled(m_proceso->lngRechazadosOtros > 0);
    m_cmd[4]->setEnabled(m_proceso->booHayErrores);
    m_cmd[1]->setEnabled(m_proceso->booHayImportables);
}

void F_IMPORTAR::MostrarResultados()
{
    for (std::size_t i = 0; i < m_paso1.size() && i < m_proceso->filas.size(); ++i) {
        const importacion::FilaProceso& fp = m_proceso->filas[i];
        const std::int32_t v[] = {fp.procesados, fp.correctos, fp.erroneos, fp.rechazados};
        for (int k = 0; k < 4; ++k)
            m_paso1[i].contadores[k]->setText(QString::number(v[k]));
        QTableWidget* g = m_paso1[i].grid;
        const auto& filas = fp.rejilla.filas;
        g->setRowCount(filas.empty() ? 1 : int(filas.size()));
        for (int r = 0; r < int(filas.size()); ++r)
            for (int c = 0; c < filas[std::size_t(r)].size() && c < importacion::Rejilla::kColumnas; ++c) {
                auto* it = new QTableWidgetItem(filas[std::size_t(r)][c]);
                if (fp.rejilla.derecha[std::size_t(c)])
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, it);
            }
    }
    m_lblOtros->setText(QString::number(m_proceso->lngRechazadosOtros));
}

void F_IMPORTAR::MostrarRechazados()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mostrarFichero())
        rt::ignoreErrors([&] { mostrarFichero()(m_proceso->strFicheroLog); });
    QApplication::restoreOverrideCursor();
}

bool F_IMPORTAR::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        for (int k = 0; k < 2; ++k)
            if (o == m_lblFrase[2 + k] && m_opt[std::size_t(k)]->isEnabled())
                m_opt[std::size_t(k)]->setChecked(true);
    return QWidget::eventFilter(o, e);
}

void F_IMPORTAR::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        e->ignore();
        return;
    }
    if (m_paso == 1 || m_paso == 2) {
        if (lngMsgBox(strObtenerMensaje(QStringLiteral("M_CONFIRMAR_SALIR")), 36, windowTitle()) != 6) {
            e->ignore();
            return;
        }
    }
    GuardarAnchosColumnas();
    booActivo = false;
    e->accept();
}

void F_IMPORTAR::LeerAnchosColumnas()
{
    for (int i = 1; i <= m_grdFormatos->columnCount(); ++i)
        rt::ignoreErrors([&] {
            const QString v = strLeerValorINI(m_gestor.StrFicheroINI, QStringLiteral("Formatos"),
                                              QStringLiteral("COLWIDTH %1").arg(i),
                                              QString::number(int(m_grdFormatos->columnWidth(i - 1) * kTwipsPorPixel)));
            bool ok = false;
            const double t = v.toDouble(&ok);
            if (ok)
                m_grdFormatos->setColumnWidth(i - 1, int(std::nearbyint(t / kTwipsPorPixel)));
        });
}

void F_IMPORTAR::GuardarAnchosColumnas()
{
    for (int i = 1; i <= m_grdFormatos->columnCount(); ++i)
        rt::ignoreErrors([&] {
            EscribirValorINI(m_gestor.StrFicheroINI, QStringLiteral("Formatos"), QStringLiteral("COLWIDTH %1").arg(i),
                             QString::number(int(m_grdFormatos->columnWidth(i - 1) * kTwipsPorPixel)));
        });
}

namespace importacion {
void registrarVentanaImportacion()
{
    clsGesImportacion::registrarAsistente([](clsGesImportacion& gestor) {
        F_IMPORTAR ventana(gestor);
        gestor.preguntar = [&ventana](const QString& m) { return ventana.MensajeSiNo(m); };
        ventana.show();
        while (ventana.booActivo) {
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
        gestor.preguntar = nullptr;
    });
}

void setMostrarFichero(std::function<void(const QString& fichero)> mostrar)
{
    F_IMPORTAR::setMostrarFichero(std::move(mostrar));
}
} // namespace importacion
