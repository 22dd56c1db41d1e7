/*
 * Shows the declarations in a list filtered by combo boxes and starts printing, Internet filing,
 * sorting or a change of payment method on them. Mostrar loads the window once:
 * InicializarPantalla builds columns and combos from the manager, then RefrescarLista fills the
 * rows. A combo change stores its index in the manager and refills the list; a command first reads
 * the selection into m_colSeleccionados, whose numbers are 1-based positions in colDeclaraciones.
 * m_booCargando silences the combos while code fills them, and m_booOcupado keeps the window open
 * during a presentation. objGesPresentacion must be set before Mostrar.
 */
#include "F_SELECCION.h"

#include "EstadoControles.h"
#include "F_ORDEN.h"
#include "Iconos.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesPresentacionBase.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"
#include "ui/Rotulos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
const QString kSinObjeto = QStringLiteral("No se ha establecido el objeto presentacion");
const QString kCmdClick = QStringLiteral("cmd Click");
} // namespace

F_SELECCION::F_SELECCION(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_SELECCION"));
    // Closing only hides the window, so the object outlives it and its owner can still read
    // booActivo.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The design font (8 points at 96 dpi), so that the texts fit the controls as placed.
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);
    resize(px(kAncho), px(kAlto));
    m_fra = new QGroupBox(this);
    m_fra->setObjectName(QStringLiteral("fra"));
    m_fra->setGeometry(px(30), px(90), px(11205), px(7155));
    auto* lbl0 = new QLabel(m_fra);
    ui::setArrayElement(lbl0, QStringLiteral("lblCombo"), 0);
    lbl0->setGeometry(px(210), px(240), px(1605), px(225));
    m_lblCombo.push_back(lbl0);
    // The first combo and its label always exist; InicializarPantalla adds the others and takes
    // their row and height from these.
    auto* cbo0 = new QComboBox(m_fra);
    ui::setArrayElement(cbo0, QStringLiteral("cboSeleccion"), 0);
    cbo0->setGeometry(px(180), px(480), px(1515), px(315));
    m_cbo.push_back(cbo0);
    // This signal also fires when code fills the combo, not just when the user picks a value,
    // which is why cboSeleccion_Click tests m_booCargando.
    connect(cbo0, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboSeleccion_Click(0); });
    m_cmdSelAll = new QPushButton(m_fra);
    m_cmdSelAll->setObjectName(QStringLiteral("cmdSelAll"));
    m_cmdSelAll->setProperty("tag", QStringLiteral("M_SEL_TODAS"));
    m_cmdSelAll->setGeometry(px(8880), px(270), px(1035), px(555));
    connect(m_cmdSelAll, &QPushButton::clicked, this, &F_SELECCION::cmdSelAll_Click);
    m_cmdImprimirLista = new QPushButton(m_fra);
    m_cmdImprimirLista->setObjectName(QStringLiteral("cmdImprimirLista"));
    m_cmdImprimirLista->setProperty("tag", QStringLiteral("M_LISTA"));
    m_cmdImprimirLista->setGeometry(px(9930), px(270), px(1005), px(555));
    connect(m_cmdImprimirLista, &QPushButton::clicked, this, &F_SELECCION::ImprimirLista);
    m_lst = new QTreeWidget(m_fra);
    m_lst->setObjectName(QStringLiteral("lstPresentacion"));
    m_lst->setGeometry(px(150), px(900), px(10815), px(5235));
    struct Sitio2 { int x, y, w, h; const char* tag; };
    // The index is the command number used in cmd_Click: 0 sort order, 1 print, 2 Internet, 3
    // payment method, 4 exit. etiquetas follows the same index, but its entry 0 shows the current
    // sort order and its entry 4 is a wide line above the buttons.
    const Sitio2 botones[5] = {{150, 6480, 1695, 465, "M_ORDENAR"}, {5400, 6480, 495, 465, nullptr},
                               {7260, 6480, 495, 465, nullptr}, {3735, 6480, 495, 465, nullptr},
                               {9810, 6480, 1125, 465, "M_SALIR"}};
    const Sitio2 etiquetas[5] = {{1920, 6435, 1800, 660, nullptr}, {5970, 6540, 1215, 525, "M_IMPRIMIR"},
                                 {7800, 6540, 1905, 525, "M_INTERNET"}, {4275, 6495, 1095, 495, "M_FORMA_PAGO"},
                                 {150, 6150, 10800, 270, "M_TECLAS"}};
    for (int i = 0; i < 5; ++i) {
        m_cmd[i] = new QPushButton(m_fra);
        ui::setArrayElement(m_cmd[i], QStringLiteral("cmd"), i);
        m_cmd[i]->setGeometry(px(botones[i].x), px(botones[i].y), px(botones[i].w), px(botones[i].h));
        if (botones[i].tag)
            m_cmd[i]->setProperty("tag", QString::fromLatin1(botones[i].tag));
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        m_lbl[i] = new QLabel(m_fra);
        ui::setArrayElement(m_lbl[i], QStringLiteral("lbl"), i);
        m_lbl[i]->setGeometry(px(etiquetas[i].x), px(etiquetas[i].y), px(etiquetas[i].w), px(etiquetas[i].h));
        m_lbl[i]->setWordWrap(true);
        if (etiquetas[i].tag)
            m_lbl[i]->setProperty("tag", QString::fromLatin1(etiquetas[i].tag));
    }
    m_cmd[1]->setIcon(presentacion::iconoImpresora());
    m_cmd[2]->setIcon(presentacion::iconoInternet());
    m_cmd[3]->setText(QStringLiteral("€"));
    // Hidden until InicializarPantalla finds booHabilitarFormaPago set.
    m_cmd[3]->hide();
    m_lbl[3]->hide();
}

F_SELECCION::~F_SELECCION() = default;

QString F_SELECCION::strCaption() const { return windowTitle(); }

void F_SELECCION::Mostrar()
{
    // Later calls only bring the window forward again, with the rows, combo choices and column
    // widths it had.
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    show();
    raise();
    activateWindow();
}

// The columns must exist before the rows are added, hence the order of the two calls. The resize
// rules come last, once InicializarPantalla has placed and sized the controls, and under their own
// guard: without them the window still works at its first size.
void F_SELECCION::Form_Load()
{
    rt::trap(QStringLiteral("Form Load"), [&] {
        m_booCargando = true;
        InicializarPantalla();
        RefrescarLista();
        m_booCargando = false;
    });
    rt::ignoreErrors([&] {
        // The list and its frame follow the window's size, the commands its bottom edge, the
        // select-all and print buttons and the exit its right edge.
        ui::QtForm formulario(this);
        m_objManejador.InicializarFormularioNormal(formulario);
        // crece makes a control follow the window in both width and height, baja ties it to the
        // bottom edge and derecha to the right edge. The combos are not registered.
        auto adaptar = [&](QWidget* w, bool crece, bool baja, bool derecha) {
            ui::QtControl control(w);
            m_objManejador.AsignarControlAdaptable(control, crece, crece, derecha, baja, 1, 1);
        };
        adaptar(m_fra, true, false, false);
        adaptar(m_lst, true, false, false);
        for (int i = 0; i < 5; ++i) {
            adaptar(m_cmd[i], false, true, i == 4);
            adaptar(m_lbl[i], false, true, false);
        }
        adaptar(m_cmdImprimirLista, false, false, true);
        adaptar(m_cmdSelAll, false, false, true);
    });
}

void F_SELECCION::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Before loading, no control has been registered with m_objManejador, so there is nothing to
    // move.
    if (!m_cargado)
        return;
    rt::ignoreErrors([&] {
        ui::QtForm formulario(this);
        m_objManejador.Resize(formulario);
    });
}

// Runs with m_booCargando set by Form_Load, so filling the combos does not reload the list. The
// texts are loaded first because the splitting of long button labels works on them.
void F_SELECCION::InicializarPantalla()
{
    rt::trap(QStringLiteral("Inicializar Pantalla"), [&] {
        clsGesPresentacionBase& g = *objGesPresentacion;
        setWindowTitle(g.strCaption);
        ui::QtForm formulario(this);
        g.objGestorMensajes().CargarMensajes(formulario, QString());
        // The split needs the final text and width; 8 pixels are kept free for the button's edges.
        for (QPushButton* b : {m_cmdSelAll, m_cmdImprimirLista})
            ui::partirRotuloLargo(*b, b->width() - 8);
        // A command that is switched off is hidden together with its label, not just greyed.
        m_cmd[3]->setVisible(g.booHabilitarFormaPago);
        m_lbl[3]->setVisible(g.booHabilitarFormaPago);
        m_cmd[3]->setEnabled(g.booHabilitarFormaPago);
        m_lbl[3]->setEnabled(g.booHabilitarFormaPago);
        m_cmd[2]->setVisible(g.booHabilitarInternet);
        m_lbl[2]->setVisible(g.booHabilitarInternet);
        m_cmd[2]->setEnabled(g.booHabilitarInternet);
        m_lbl[2]->setEnabled(g.booHabilitarInternet);
        m_cmdImprimirLista->setToolTip(g.strMensaje(QStringLiteral("M_IMPRIMIR_LISTA")));
        m_cmdSelAll->setToolTip(g.strMensaje(QStringLiteral("M_SELECCIONAR_TODAS")));
        m_objListView.strFicheroConfiguracion = g.strFicConfiguracion;
        m_objListView.Conectar(m_lst, true, false);
        // A column starts as wide as its title needs (the saved widths, when there are any,
        // come after).
        const int margen = 2 * m_lst->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_lst->header()) + 8;
        const auto anchoTitulo = [&](const QString& titulo) {
            return m_lst->header()->fontMetrics().horizontalAdvance(titulo) + margen;
        };
        for (const rt::Variant& v : *g.colCampos) {
            const auto c = v.as<clsCampoConsulta>();
            const int titulo = anchoTitulo(c->strTitulo);
            // Takes the wider of title and default section, converted from pixels to twips. A
            // title needing 136 pixels against a default of 100 gives 136, or 2040 twips at 96
            // dpi.
            m_objListView.booAgregarColumna(c->strTitulo,
                                            ui::twips::fromPixels(std::max(titulo, m_lst->header()->defaultSectionSize())),
                                            c->lngColAlignment(), c->booVisible);
        }
        m_objListView.CargarConfiguracion(QString());
        // A width saved narrower than the title (in the other language, say) widens to it.
        for (int c = 0; c < m_lst->columnCount(); ++c) {
            const int titulo = anchoTitulo(m_lst->headerItem()->text(c));
            // A width of 0 is a hidden column and is left alone; widening it would bring it back
            // into view.
            if (m_lst->columnWidth(c) > 0 && m_lst->columnWidth(c) < titulo)
                m_lst->setColumnWidth(c, titulo);
        }
        // The manager numbers its combos from 1, the vectors here from 0, hence i + 1.
        for (int i = 0; i < g.colCombos->count(); ++i) {
            const auto combo = g.Combo(i + 1);
            if (i > 0) {
                QComboBox* previo = m_cbo[std::size_t(i - 1)];
                auto* cbo = new QComboBox(m_fra);
                ui::setArrayElement(cbo, QStringLiteral("cboSeleccion"), i);
                // Placed from the previous combo's right edge. That one already has its final
                // width, because each combo is resized in its own turn, so a wide combo pushes the
                // following ones to the right.
                cbo->setGeometry(previo->x() + previo->width() + px(100), m_cbo[0]->y(), previo->width(),
                                 previo->height());
                setTabOrder(previo, cbo);
                cbo->show();
                connect(cbo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                        [this, i] { cboSeleccion_Click(i); });
                m_cbo.push_back(cbo);
                auto* lbl = new QLabel(m_fra);
                ui::setArrayElement(lbl, QStringLiteral("lblCombo"), i);
                lbl->setGeometry(cbo->x(), m_lblCombo[0]->y(), m_lblCombo[0]->width(), m_lblCombo[0]->height());
                lbl->show();
                m_lblCombo.push_back(lbl);
            }
            QComboBox* cbo = m_cbo[std::size_t(i)];
            QLabel* lbl = m_lblCombo[std::size_t(i)];
            // With no width of its own, an added combo keeps the one copied from the previous
            // combo.
            if (combo->lngAnchura > 0) {
                cbo->resize(px(combo->lngAnchura), cbo->height());
                lbl->resize(px(combo->lngAnchura), lbl->height());
            }
            lbl->setText(combo->strDescripcion);
            combo->CargarComboBox(*cbo);
        }
    });
}

// Reads the declarations again through the manager and rebuilds the rows, so the selection is
// lost; a caller that needs it must select again, as CambiarFormaPago does.
void F_SELECCION::RefrescarLista()
{
    // The old value is put back at the end instead of false, so that a call from Form_Load does
    // not end the loading state too early.
    const bool antes = m_booCargando;
    m_booCargando = true;
    rt::trap(QStringLiteral("Cargar Lista"), [&] {
        ui::HourglassScope reloj;
        clsGesPresentacionBase& g = *objGesPresentacion;
        m_objListView.Clear();
        g.booCargarDeclaraciones();
        m_lst->setUpdatesEnabled(false);
        // Rows are added in the order of colDeclaraciones, because the selected positions are
        // later used to look up that collection.
        for (const rt::Variant& v : *g.colDeclaraciones)
            m_objListView.booAgregarFila(*v.as<rt::Collection>(), QString());
        m_lst->setUpdatesEnabled(true);
        m_lbl[0]->setText(g.strListaOrdenacion());
        // With no declarations there is nothing to present, so the commands that act on them are
        // disabled until a refill brings rows.
        const bool hay = !g.colDeclaraciones->isEmpty();
        m_cmd[1]->setEnabled(hay);
        m_lbl[1]->setEnabled(hay);
        m_cmd[2]->setEnabled(hay);
        m_lbl[2]->setEnabled(hay);
        if (g.booHabilitarFormaPago) {
            m_cmd[3]->setEnabled(hay);
            m_lbl[3]->setEnabled(hay);
        }
    });
    m_booCargando = antes;
}

// Reads the combos' values again and refills the boxes. The flag keeps each refill from triggering
// a reload of the list; the caller refreshes it once afterwards.
void F_SELECCION::RecargarCombos()
{
    const bool antes = m_booCargando;
    m_booCargando = true;
    rt::trap(QString(), [&] {
        clsGesPresentacionBase& g = *objGesPresentacion;
        // Bounded by both counts, so a combo in the manager without a box on the screen is
        // skipped.
        for (int i = 0; i < g.colCombos->count() && i < int(m_cbo.size()); ++i) {
            const auto combo = g.Combo(i + 1);
            combo->CargarValores();
            combo->CargarComboBox(*m_cbo[std::size_t(i)]);
        }
    });
    m_booCargando = antes;
}

void F_SELECCION::cboSeleccion_Click(int p_intIndex)
{
    if (m_booCargando || !objGesPresentacion)
        return;
    rt::ignoreErrors([&] {
        // The box's index goes over as it is, counted from 0, and is -1 when nothing is selected;
        // only the combo's number is shifted by one. The manager must have it before
        // RefrescarLista reads the declarations.
        objGesPresentacion->Combo(p_intIndex + 1)->lngValorSeleccionado(m_cbo[std::size_t(p_intIndex)]->currentIndex());
        RefrescarLista();
    });
}

void F_SELECCION::cmdSelAll_Click()
{
    rt::ignoreErrors([&] { m_objListView.SeleccionarTodos(); });
}

void F_SELECCION::cmd_Click(int p_intIndex)
{
    // The selection is read afresh at each click, so no command works with positions from before a
    // reload.
    m_colSeleccionados.clear();
    rt::trap(kCmdClick, [&] { m_objListView.booElementosSeleccionados(m_colSeleccionados); });
    switch (p_intIndex) {
    case 0:
        rt::trap(kCmdClick, [&] {
            F_ORDEN orden(this);
            orden.objGesPresentacion = objGesPresentacion;
            orden.exec();
            // F_ORDEN edits colOrden directly, so no data comes back from it; the flag only tells
            // that the rows must be read again in the new order.
            if (orden.booDatosModificados)
                RefrescarLista();
        });
        break;
    case 4:
        Descargar();
        break;
    case 3:
        CambiarFormaPago();
        break;
    case 1:
        Presentar(QStringLiteral("P"));
        break;
    case 2:
        Presentar(QStringLiteral("I"));
        break;
    default:
        break;
    }
}

// Works on exactly one declaration: no selection returns silently, more than one gives a message.
// The checks come before the manager is asked to change anything.
void F_SELECCION::CambiarFormaPago()
{
    rt::trap(kCmdClick, [&] {
        clsGesPresentacionBase& g = *objGesPresentacion;
        if (g.colDeclaraciones->isEmpty() || m_colSeleccionados.isEmpty())
            return;
        if (m_colSeleccionados.count() > 1) {
            rt::showBox(g.strMensaje(QStringLiteral("M_FP_SELUNA")), rt::BoxKind::Information,
                        g.strIdioma == u"C" ? QStringLiteral("Cambiar Forma de Pago") : QStringLiteral("Aldatu Ordainera"));
            return;
        }
        const std::int32_t posicion = m_colSeleccionados.item(1).asLong();
        const auto fila = g.colDeclaraciones->object<rt::Collection>(posicion);
        if (!g.objPresentacion) {
            rt::showBox(kSinObjeto, rt::BoxKind::Information, strCaption());
            return;
        }
        // A presentation object that does not offer this operation raises an error, which the
        // surrounding trap handles like any other failure here.
        if (!g.objPresentacion->booOfreceModificarFormaPago())
            rt::throwError(438, rt::errorDescription(438));
        if (g.booModificarFormaPago(*fila)) {
            RefrescarLista();
            // The refill cleared the selection, so the row at the same position is selected again.
            m_objListView.SeleccionarFila(posicion);
        }
    });
}

// Runs one presentation of type P or I: gather the rows, validate, carry out, refresh if asked.
// Each stage runs only if fallo is still false, and after the busy flag is set there is no early
// return, so a failed stage still reaches the lines that restore the controls. An empty selection
// is not stopped here; it goes to booValidarSeleccion as an empty collection.
void F_SELECCION::Presentar(const QString& p_strTipo)
{
    clsGesPresentacionBase* g = objGesPresentacion;
    if (!g || g->colDeclaraciones->isEmpty())
        return;
    bool fallo = false;
    rt::Collection colDatos;
    // trap's false counts as a failure. One position that cannot be looked up stops the whole
    // presentation rather than leaving that declaration out.
    fallo |= !rt::trap(kCmdClick, [&] {
        for (const rt::Variant& v : m_colSeleccionados)
            colDatos.add(g->colDeclaraciones->item(v.asLong()));
    });
    if (!g->objPresentacion) {
        rt::showBox(kSinObjeto, rt::BoxKind::Information, strCaption());
        fallo = true;
    }
    // From here on Descargar refuses to close the window, since the presentation still uses it and
    // its controls.
    m_booOcupado = true;
    rt::Collection estado;
    ui::QtForm formulario(this);
    GuardarEstadoControles(formulario, estado, true);
    // The calls below are given this copy, and the Korventa test at the end reads it rather than
    // the parameter.
    QString tipo = p_strTipo;
    if (!fallo)
        fallo |= !rt::trap(kCmdClick, [&] {
            rt::Collection colErrores;
            if (!g->objPresentacion->booValidarSeleccion(colDatos, tipo, colErrores)) {
                // Only the first finding is shown, although the collection may hold several.
                fallo = true;
                // An empty list of findings is itself an error of the callee.
                rt::showBox(colErrores.item(1).toText(), rt::BoxKind::Information, strCaption());
            }
        });
    if (!fallo) {
        bool booRefresh = false;
        fallo |= !rt::trap(kCmdClick, [&] {
            if (!g->booRealizarPresentacion(colDatos, tipo, booRefresh))
                fallo = true;
        });
        // Depends on booRefresh alone, not on success: a presentation that failed halfway can
        // still ask for the list to be read again. The combos go first because their choice
        // decides which rows are loaded.
        if (booRefresh && !g->colCampos->isEmpty()) {
            RecargarCombos();
            RefrescarLista();
        }
    }
    // The Korventa question comes only after an Internet presentation that went through.
    if (!fallo && tipo == u"I")
        g->booMostrarConexionKorventa();
    RestaurarEstadoControles(formulario, estado);
    m_booOcupado = false;
}

// Shared by the exit button and the close box. Returns false, changing nothing, while a
// presentation is running. An error in saving the list's settings is ignored, so it cannot keep
// the window open.
bool F_SELECCION::Descargar()
{
    if (m_booOcupado)
        return false;
    rt::ignoreErrors([&] { m_objListView.GuardarConfiguracion(QString()); });
    booActivo = false;
    hide();
    return true;
}

void F_SELECCION::closeEvent(QCloseEvent* e)
{
    if (!Descargar()) {
        // Refusing the event keeps the window on screen until the presentation has ended.
        e->ignore();
        return;
    }
    e->accept();
}

// Prints every declaration loaded in the list, whatever is selected, with the visible columns
// only. Titles and values both go through strValorFormateado, so each column is laid out by the
// same field object in the heading and in the rows.
void F_SELECCION::ImprimirLista()
{
    rt::trap(QStringLiteral("Imprimir Lista"), [&] {
        clsGesPresentacionBase& g = *objGesPresentacion;
        const QString cinco(5, u' ');
        QString cabecera = cinco;
        rt::trap(QString(), [&] {
            for (const rt::Variant& v : *g.colCampos)
                if (const auto c = v.as<clsCampoConsulta>(); c->booVisible)
                    cabecera += u' ' + c->strValorFormateado(c->strTitulo);
        });
        cabecera += cinco;
        // As long as the heading, margins included. Two visible columns of 10 and 20 characters
        // give 5 + 11 + 21 + 5 = 42 dashes.
        const QString raya(cabecera.size(), u'-');
        // One print-out named after the list's title: the printer of the moment, or where the
        // user says; a document the print system did not take is told in one box.
        const QString titulo = g.strMensaje(QStringLiteral("M_IMPRESO_TITULO"));
        prn::Job trabajo(titulo, QString(), QStringLiteral("Declaraciones.pdf"), QStringLiteral("Imprimir Lista"));
        if (!trabajo)
            return;
        // Created after the job, so that any question the job asks comes up before the wait
        // cursor.
        ui::HourglassScope reloj;
        prn::Printer& p = prn::printer();
        prn::Font f;
        // A fixed-width font is needed because the columns are lined up with spaces.
        f.name = QStringLiteral("Courier New");
        f.size = 8;
        p.setFont(f);
        p.setOrientation(prn::Orientation::Landscape);
        p.printLine(raya);
        p.printLine(cinco + titulo);
        p.printLine(raya);
        p.printLine(cabecera);
        p.printLine(raya);
        p.printLine(QString());
        for (const rt::Variant& v : *g.colDeclaraciones) {
            QString linea = cinco;
            // Each row has its own trap, and resto is joined to the line only when complete. A row
            // that fails is printed as a blank line instead of half its values, and the following
            // rows still come out.
            rt::trap(QString(), [&] {
                const auto fila = v.as<rt::Collection>();
                QString resto;
                for (const rt::Variant& c : *g.colCampos)
                    if (const auto campo = c.as<clsCampoConsulta>(); campo->booVisible)
                        resto += u' ' + campo->strValorFormateado(fila->item(campo->strCampoTabla()).toText());
                linea += resto;
            });
            p.printLine(linea);
        }
        p.printLine(QString());
        p.printLine(raya);
        // The total is taken from the collection, so it also counts a row that came out blank.
        p.printLine(cinco + g.strMensaje(QStringLiteral("M_IMPRESO_NUMERO")) + QStringLiteral(": ") +
                    QString::number(g.colDeclaraciones->count()));
        p.printLine(raya);
        // Reached only when every line was handed over; an error before this goes to the outer
        // trap.
        trabajo.finish();
    });
}
