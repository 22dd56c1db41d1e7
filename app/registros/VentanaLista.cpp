/*
 * Builds a list window and runs its commands for the windows derived from it. The constructor lays
 * out the title, data line, list and buttons; CargarPantalla, PrepararLista and Dependientes then
 * configure them. Button clicks and double clicks pass through Pulsar, which admits one command at
 * a time and hands it to the derived Cmd_Click. A command can open its entry window with
 * EsperarEntrada or MostrarModal and reload the list with Refrescar. EsperarEntrada handles events
 * while it waits, so Pulsar and closeEvent rely on m_booOrdenEnCurso and m_entrada to refuse a
 * second command or an early close.
 */
#include "VentanaLista.h"

#include "MarcoEntrada.h"
#include "TESVA_MAIN.h"
#include "VentanaEntrada.h"
#include "VentanaPrincipal.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "ctrlListaWidget.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Rotulos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// What each list window keeps of its list control with its design: the list's width and height
// in twips and the selection strip hidden; every other setting takes the control's default.
struct Guardadas { const char* ventana; int ancho, alto; };
// Returns null for a window that has no entry, so callers test the pointer; a found entry lives in
// the static table and stays valid.
const Guardadas* guardadas(const QString& ventana)
{
    static const Guardadas tabla[] = {{"F_RETENEDOR_LISTA", 7035, 4250}, {"F_PERCEPTOR_LISTA", 7080, 3890}};
    for (const Guardadas& g : tabla)
        if (ventana == QLatin1String(g.ventana))
            return &g;
    return nullptr;
}

PropiedadesLista propiedadesGuardadas(const QString& ventana)
{
    PropiedadesLista p;
    if (const Guardadas* g = guardadas(ventana)) {
        p.escribir(QStringLiteral("WidthLista"), rt::Variant(std::int32_t(g->ancho)), rt::Variant(std::int32_t(5000)));
        p.escribir(QStringLiteral("HeightLista"), rt::Variant(std::int32_t(g->alto)), rt::Variant(std::int32_t(1700)));
        p.escribir(QStringLiteral("VisibleSel"), rt::Variant(false), rt::Variant(true));
    }
    return p;
}

} // namespace

VentanaLista::VentanaLista(TESVA_MAIN& contexto, IVentanaPrincipal* ventanaPrincipal, const QString& nombre,
                           const QString&, const std::vector<std::pair<int, QString>>& botones, QWidget* parent)
    : QWidget(parent), m_ctx(contexto), m_principal(ventanaPrincipal), m_strNombre(nombre)
{
    setObjectName(nombre);
    auto* principal = new QVBoxLayout(this);
    auto* fra = new QWidget(this);
    ui::setArrayElement(fra, QStringLiteral("Fra"), 0);
    principal->addWidget(fra, 1);
    auto* v = new QVBoxLayout(fra);
    m_lblTitulo = new QLabel(fra);
    ui::setArrayElement(m_lblTitulo, QStringLiteral("lblTitulo"), 0);
    m_lblTitulo->setStyleSheet(QStringLiteral("background:#000080; color:white; font-size:12pt; padding:4px;"));
    v->addWidget(m_lblTitulo);
    m_lblDat = new QLabel(fra);
    ui::setArrayElement(m_lblDat, QStringLiteral("lblDat"), 0);
    m_lblDat->setStyleSheet(QStringLiteral("font-weight:bold; font-size:9.75pt;"));
    v->addWidget(m_lblDat);
    auto* h = new QHBoxLayout;
    m_lista = new ctrlListaWidget(propiedadesGuardadas(nombre), fra);
    m_lista->setObjectName(QStringLiteral("grdLista"));
    h->addWidget(m_lista, 1);
    auto* columna = new QVBoxLayout;
    for (const auto& [indice, texto] : botones) {
        // A negative index stands for a gap: the stretch pushes the buttons that follow it down
        // the column.
        if (indice < 0) {
            columna->addStretch(1);
            continue;
        }
        auto* b = new QPushButton(texto, fra);
        ui::setArrayElement(b, QStringLiteral("cmd"), indice);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const int i = indice;
        connect(b, &QPushButton::clicked, this, [this, i] { Pulsar(i); });
        columna->addWidget(b);
    }
    h->addLayout(columna);
    v->addLayout(h, 1);
    m_form = std::make_unique<ui::QtForm>(this);
    // A double click counts as button 1 and goes through the same guard in Pulsar.
    lista().DblClick = [this] { rt::ignoreErrors([&] { Pulsar(1); }); };
    lista().BeforePrint = [this] { BeforePrint(); };
}

VentanaLista::~VentanaLista()
{
    // The child widgets are deleted by the QWidget destructor, after this body, so the list still
    // exists here. A window that was closed first has already called Terminar in closeEvent.
    rt::ignoreErrors([&] { lista().Terminar(); });
}

ctrlLista& VentanaLista::lista()
{
    return m_lista->lista();
}

// The buttons share the name "cmd" and differ in their "index" property. An unknown index gives
// null.
QPushButton* VentanaLista::boton(int indice) const
{
    for (auto* b : findChildren<QPushButton*>(QStringLiteral("cmd")))
        if (b->property("index").toInt() == indice)
            return b;
    return nullptr;
}

QString VentanaLista::strTitulo() const
{
    return m_lblTitulo->text();
}

QString VentanaLista::strDato() const
{
    return m_lblDat->text();
}

void VentanaLista::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // This runs at every show event, so a Form_Activate that must do something only once has to
    // remember it itself.
    Form_Activate();
}

void VentanaLista::closeEvent(QCloseEvent* e)
{
    // The wait for an entry window runs inside this window: it stays until the entry closes.
    if (m_entrada) {
        e->ignore();
        return;
    }
    rt::ignoreErrors([&] { lista().Terminar(); });
    QWidget::closeEvent(e);
}

void VentanaLista::Pulsar(int indice)
{
    // EsperarEntrada handles events while its command is still on the stack, so a click can arrive
    // here before that command has returned.
    if (m_booOrdenEnCurso) {
        if (m_entrada) {
            m_entrada->raise();
            m_entrada->activateWindow();
        }
        return;
    }
    m_booOrdenEnCurso = true;
    // The command may close this window; it is deleted later, never inside the command.
    struct Fin {
        // The pointer turns null if the window is destroyed during the command, so the destructor
        // does not write into a dead object. As a destructor it also frees the flag when Cmd_Click
        // throws.
        QPointer<VentanaLista> ventana;
        ~Fin()
        {
            if (ventana)
                ventana->m_booOrdenEnCurso = false;
        }
    } fin{this};
    Cmd_Click(indice);
}

void VentanaLista::PasosDeCarga(std::initializer_list<std::function<void()>> pasos)
{
    for (const auto& paso : pasos)
        rt::trap(QStringLiteral("Carga Formulario"), paso);
}

void VentanaLista::CargarPantalla()
{
    PasosDeCarga({[&] {
        m_ctx.objGestorPantallas->Definiciones.object<clsDefinicionPantalla>(m_strNombre)->booInicializarPantalla(
            *m_form, strIdioma, false);
    }});
    // The split works on the final captions, so it follows the screen definition.
    PartirRotulosLargos();
}

void VentanaLista::PrepararLista(const QString& definicion)
{
    // ConfigurarLista goes last because the databases and the language have to be in place when
    // the definition is applied.
    PasosDeCarga({
        [&] { lista().setVisibleSel(false); },
        [&] { lista().setBDRead(m_ctx.objBDLectura->Dtb()); },
        [&] { lista().setBDWrite(m_ctx.objBDEscritura->Dtb()); },
        [&] { lista().setIdioma(strIdioma); },
        [&] { lista().ConfigurarLista(definicion); },
    });
    // The window is never laid out smaller than the list's design with the control's own parts
    // around it, so that a child window restored from maximised still shows a page of rows.
    rt::ignoreErrors([&] {
        // Ancho less WidthLista is the room the control takes around its list. If that were 300
        // twips, a stored width of 7035 would give a minimum of 7335 twips, converted to pixels.
        // Windows without an entry get no minimum here.
        if (const Guardadas* g = guardadas(m_strNombre))
            m_lista->setMinimumSize(ui::twips::toPixels(g->ancho + lista().Ancho() - lista().WidthLista()),
                                    ui::twips::toPixels(g->alto + lista().Alto() - lista().HeightLista()));
    });
}

void VentanaLista::Dependientes(std::initializer_list<int> botones)
{
    // The form belongs to m_form; the empty deleter keeps the list's pointer from deleting it a
    // second time.
    lista().setObjFormulario(ui::FormPtr(static_cast<ui::Form*>(m_form.get()), [](ui::Form*) {}));
    for (int i : botones)
        lista().AddControlDependiente(QStringLiteral("CMD"), std::int16_t(i));
}

// A caption far wider than the others goes onto two lines, so that the column of buttons
// leaves the list its room.
void VentanaLista::PartirRotulosLargos()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        ui::partirRotuloLargo(*b, 200);
        // The caption keeps a character's room on either side whatever the font: a caption
        // that only just fits reads as cut at the button's edge.
        b->setMinimumWidth(b->sizeHint().width() + 2 * b->fontMetrics().averageCharWidth());
    }
}

void VentanaLista::EsperarEntrada(clsMarcoEntrada& marco, VentanaEntrada& vista)
{
    // The entry window stands over the main window, which waits for it, with the frame it has.
    if (m_principal)
        vista.setParent(m_principal->ventana(), vista.windowFlags() | Qt::Window);
    // setParent hides a widget, so show has to come after it.
    vista.Cargar();
    vista.show();
    m_entrada = &vista;
    // Clears m_entrada on every way out, exceptions included; left set, it would make closeEvent
    // go on refusing to close this window.
    struct Fin {
        QPointer<VentanaEntrada>& entrada;
        ~Fin() { entrada = nullptr; }
    } fin{m_entrada};
    if (mostrarEntrada)
        mostrarEntrada(marco, vista);
    // Each pass sleeps a tenth of a second and then handles the pending events, among them those
    // that let the entry window finish. If mostrarEntrada has already ended the entry, the loop
    // does not run at all.
    while (marco.booActivo) {
        QThread::msleep(100);
        QApplication::processEvents();
    }
}

void VentanaLista::MostrarModal(clsMarcoEntrada& marco, VentanaEntrada& vista)
{
    vista.Cargar();
    // mostrarEntrada takes precedence over mostrarModal, and exec is used only when neither is
    // set. m_entrada stays null on this path, so a command pressed meanwhile is simply dropped by
    // Pulsar.
    if (mostrarEntrada) {
        vista.show();
        mostrarEntrada(marco, vista);
    } else if (mostrarModal) {
        mostrarModal(vista);
    } else {
        vista.exec();
    }
    QApplication::processEvents();
}

void VentanaLista::Refrescar(const std::vector<std::pair<QString, QString>>& claves)
{
    // The selection takes its shape from the list before the reload and its key values after it;
    // Posicionar needs both the new rows and the filled keys.
    auto seleccion = rt::newCollection();
    lista().InicializarColeccionSeleccion(*seleccion);
    lista().CargarDatos();
    for (const auto& [campo, valor] : claves)
        lista().ModificarCampoElementoSel(*seleccion, campo, valor);
    lista().Posicionar(seleccion);
}

bool VentanaLista::booSeleccionado(const QString& campo, QString& valor)
{
    // On each false return `valor` keeps what the caller had in it.
    if (lista().Rows() < 1)
        return false;
    const auto sel = lista().colElementoSeleccionado();
    if (!sel || sel->isEmpty())
        return false;
    const rt::Variant* v = sel->find(campo);
    if (!v)
        return false;
    valor = v->toText();
    return true;
}

QString VentanaLista::strMensaje(const QString& grupo, int numero) const
{
    return m_ctx.ObtenerMensaje(grupo, numero, strIdioma);
}

void VentanaLista::Informar(const QString& texto)
{
    rt::showBox(texto, rt::BoxKind::Information, strTitulo());
}

void VentanaLista::ImpresionComun(const QString& titulo)
{
    rt::ignoreErrors([&] { lista().TipoImpresion = 1; });
    // A null title leaves the list's own print title alone, while an empty but non-null one
    // replaces it. Each setting ignores its own errors, so one that fails does not hold back the
    // next.
    if (!titulo.isNull())
        rt::ignoreErrors([&] { lista().strTituloImpresion = titulo; });
    rt::ignoreErrors([&] { lista().strSubTituloImpresion = strDato(); });
    rt::ignoreErrors([&] { lista().intTamanoFuenteImpresion = 9; });
}
