/*
 * Drives the main window: its menu, the child lists inside it and the commands that open the
 * libraries. Commands that need the data for themselves ask for exclusive access, work, and go
 * back to shared access; save and restore also close the data database and reopen it at the end.
 * Steps run inside rt::trap or rt::ignoreErrors, so that a failure in one does not skip the
 * clean-up after it. The commands share the context, the language and the library factory, and a
 * waiting flag keeps the window from closing during some of the long ones.
 */
#include "Mdi.h"

#include "F_ATTCON.h"
#include "F_ESCUDO.h"
#include "Fabricas.h"
#include "TESVA_MAIN.h"
#include "clsGestorRed.h"

#include "BFG_FIC.h"
#include "B_Utilidades_Comun.h"
#include "GestAyuda_Ayuda.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "ClsConversionBD.h"
#include "forms/QtForm.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "TituloVentana.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

namespace {

const QString kOrbeldia = QStringLiteral("Orbeldia");
// Handed by both the save and the restore command, so the two always work with the same key.
const QString kClave = QStringLiteral("COP_") + QStringLiteral("188") + u'_' + TESVA_MAIN::kEjercicio;

// Appends the program version to the window's own caption. A maximised child's title stands
// after the frame's (Qt writes "frame - [child]" whenever the frame's title changes); that part
// is taken off first, so that the version follows the frame's caption and Qt adds the child's
// part once, after it.
void VersionEnTitulo(QMainWindow& ventana, const QMdiArea& area)
{
    // For a frame "Modelo" with a maximised child "Lista", the title reads "Modelo - [Lista]"; the
    // last part is cut and "Modelo" is left. Children that are not maximised add nothing to the
    // title and are passed over.
    QString propio = ventana.windowTitle();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        const QString hija = QStringLiteral(" - [") + sub->windowTitle() + u']';
        if (sub->isMaximized() && propio.endsWith(hija))
            propio.chop(hija.size());
    }
    // A throwaway widget carries the caption through the version routine, so the real window's
    // title is set just once, with the finished text.
    QWidget titulo;
    titulo.setWindowTitle(propio);
    MostrarVersionEnTitulo(titulo);
    ventana.setWindowTitle(titulo.windowTitle());
}

} // namespace

Mdi::Mdi(TESVA_MAIN& contexto, std::shared_ptr<FabricaBibliotecas> bibliotecas, QWidget* parent)
    : QMainWindow(parent), m_ctx(contexto), m_bibliotecas(std::move(bibliotecas))
{
    // With no factory given, the base one stands in, so the commands can use m_bibliotecas without
    // a null check. They still check each object it returns and show the "not available" notice
    // for a null one.
    if (!m_bibliotecas)
        m_bibliotecas = std::make_shared<FabricaBibliotecas>();
    setObjectName(QStringLiteral("Mdi"));
    setWindowTitle(QStringLiteral("Retenciones e ingresos a cuenta - Modelo 188"));
    m_area = new QMdiArea(this);
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);
    CrearMenu();
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { ActualizarMenu(); });
    // Replaceable way of running the window's modal dialogs: the opening notice and the
    // support-contact window both go through it.
    mostrarModal = [](QDialog& d) { d.exec(); };
}

Mdi::~Mdi()
{
    // The lists go with the window: the menu has nothing more to follow.
    m_area->disconnect(this);
    // The subwindows are deleted by the base class after this body has run. Their destroyed
    // signal, connected in MostrarHija, would otherwise call ActualizarMenu on a window already
    // half taken down.
    for (QMdiSubWindow* sub : m_area->findChildren<QMdiSubWindow*>())
        sub->disconnect(this);
}

QAction* Mdi::nuevaAccion(const QString& nombre, int indice, const QString& texto)
{
    // Every entry belongs to the window itself, so the screen definitions reach it by name.
    auto* a = new QAction(texto, this);
    // The name and index given here are the pair that accion() looks for, so they must be unique
    // together.
    ui::setArrayElement(a, nombre, indice);
    return a;
}

// Finds an entry by name and index among the window's direct children. It returns null when there
// is none, and callers that use the result at once rely on CrearMenu having created it.
QAction* Mdi::accion(const QString& nombre, int indice) const
{
    for (QAction* a : findChildren<QAction*>(nombre, Qt::FindDirectChildrenOnly))
        if (a->property("index").toInt() == indice)
            return a;
    return nullptr;
}

void Mdi::CrearMenu()
{
    // Makes an entry that opens a menu and returns both; the caller still has to add the entry to
    // the menu bar or to a parent menu.
    auto submenu = [&](const QString& nombre, const QString& texto) {
        QAction* a = nuevaAccion(nombre, 0, texto);
        auto* m = new QMenu(this);
        a->setMenu(m);
        return std::pair{a, m};
    };
    // Makes an ordinary command: creates the entry, adds it to the menu and calls the given member
    // function when it is chosen. The entry is returned for further settings, such as making the
    // language ones checkable.
    auto orden = [&](QMenu* m, const QString& nombre, const QString& texto, void (Mdi::*slot)()) {
        QAction* a = nuevaAccion(nombre, 0, texto);
        m->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    auto [aRet, mRet] = submenu(QStringLiteral("MnuRetenedor"), QStringLiteral("&Declarante_"));
    menuBar()->addAction(aRet);
    // The three entries share one name and differ by index, which is also what MnuRet_Click
    // receives. Index 2 is the separator, and its "-" text is cleared.
    for (auto [i, texto] : {std::pair{1, "&Abrir_"}, std::pair{2, "-"}, std::pair{3, "&Salir_"}}) {
        QAction* a = nuevaAccion(QStringLiteral("MnuRet"), i, QString::fromUtf8(texto));
        if (i == 2) {
            a->setSeparator(true);
            a->setText(QString());
        }
        mRet->addAction(a);
        // The index is copied under its own name because a structured binding could not be
        // captured directly before C++20.
        connect(a, &QAction::triggered, this, [this, i = i] { MnuRet_Click(i); });
    }
    QAction* consulta = nuevaAccion(QStringLiteral("mnuConsulta"), 0, QStringLiteral("&Consulta Declarados"));
    connect(consulta, &QAction::triggered, this, [this] { mnuConsulta_Click(); });
    menuBar()->addAction(consulta);

    auto [aUtil, mUtil] = submenu(QStringLiteral("mnuUtil"), QStringLiteral("&Utilidades_"));
    menuBar()->addAction(aUtil);
    orden(mUtil, QStringLiteral("MnuHacerCopia"), QStringLiteral("Hacer Copias de Seguridad_"), &Mdi::MnuHacerCopia_Click);
    orden(mUtil, QStringLiteral("MnuRecuperarCopia"), QStringLiteral("Recuperar Copia de Seguridad_"),
          &Mdi::MnuRecuperarCopia_Click);
    orden(mUtil, QStringLiteral("MnuVisor"),
          QStringLiteral("Examinar el contenido del fichero de Internet ó disquete para presentar_"), &Mdi::MnuVisor_Click);
    orden(mUtil, QStringLiteral("MnuImportacion"), QStringLiteral("Importar Datos_"), &Mdi::MnuImportacion_Click);
    auto [aIdioma, mIdioma] = submenu(QStringLiteral("mnuIdioma"), QStringLiteral("Idioma_"));
    mUtil->addAction(aIdioma);
    orden(mIdioma, QStringLiteral("mnuIdCas"), QStringLiteral("Castellano_"), &Mdi::mnuIdCas_Click)->setCheckable(true);
    orden(mIdioma, QStringLiteral("mnuIdEus"), QStringLiteral("Euskera_"), &Mdi::mnuIdEus_Click)->setCheckable(true);
    // A first state only: Form_Load sets both ticks again from the language in force.
    accion(QStringLiteral("mnuIdCas"))->setChecked(true);

    QAction* impresion = nuevaAccion(QStringLiteral("mnuImpresion"), 0, QStringLiteral("D&isquetes-Impresos/Internet_"));
    connect(impresion, &QAction::triggered, this, [this] { mnuImpresion_Click(); });
    menuBar()->addAction(impresion);
    QAction* presentador = nuevaAccion(QStringLiteral("MnuPresentador"), 0, QStringLiteral("&Presentador_"));
    connect(presentador, &QAction::triggered, this, [this] { MnuPresentador_Click(); });
    menuBar()->addAction(presentador);

    auto [aAyuda, mAyuda] = submenu(QStringLiteral("mnuAyuda"), QStringLiteral("&Ayuda_"));
    menuBar()->addAction(aAyuda);
    orden(mAyuda, QStringLiteral("mnuAyInd"), QStringLiteral("Instrucciones_"), &Mdi::mnuAyInd_Click);
    orden(mAyuda, QStringLiteral("mnuAyCons"), QStringLiteral("Atención a consultas_"), &Mdi::mnuAyCons_Click);
}

// Reduces whatever it is given to one of two codes: " e " gives "E", while "C", an empty string or
// any other text gives "C". The rest of the class can therefore compare with these two alone. The
// runtime is told as well.
void Mdi::setStrIdioma(const QString& valor)
{
    m_strIdioma = valor.trimmed().toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
    rt::setApplicationLanguage(m_strIdioma);
}

QString Mdi::Caption() const
{
    return windowTitle();
}

// Throws when there is no screen manager or the definition cannot be applied, so callers run it
// inside a trap or ignoreErrors.
void Mdi::PonerCaptions()
{
    if (!m_ctx.objGestorPantallas)
        rt::throwError(rt::errObjectRequired);
    ui::QtForm form(this);
    m_ctx.objGestorPantallas->Definiciones.object<clsDefinicionPantalla>(QStringLiteral("MDI"))
        ->booInicializarPantalla(form, m_strIdioma, false);
}

void Mdi::Form_Load()
{
    const QString titulo = QStringLiteral("MDI:Load");
    m_booAvisoMostrado = false;
    // The captions come before the version: the screen definition may rewrite the title, and the
    // version has to be added to the result.
    rt::trap(titulo, [&] { PonerCaptions(); });
    rt::trap(titulo, [&] { VersionEnTitulo(*this, *m_area); });
    rt::trap(titulo, [&] {
        accion(QStringLiteral("mnuIdCas"))->setChecked(m_strIdioma == u"C");
        // The Basque tick is the opposite of the Castilian one, so exactly one of them is set.
        accion(QStringLiteral("mnuIdEus"))->setChecked(!accion(QStringLiteral("mnuIdCas"))->isChecked());
    });
}

// Loads and maximises on the first show only; later shows keep the size the user has chosen.
void Mdi::showEvent(QShowEvent* e)
{
    if (!m_cargada) {
        m_cargada = true;
        Form_Load();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::showEvent(e);
}

void Mdi::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The notice is shown once the activation has been handled, not inside it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_booAvisoMostrado)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Mdi::Form_Activate()
{
    if (m_booAvisoMostrado)
        return;
    // Set before the notice opens, since closing it activates this window again. Several
    // activations can also queue a call before the first one runs, and those that follow return at
    // the check above.
    m_booAvisoMostrado = true;
    rt::ignoreErrors([&] {
        F_ESCUDO escudo(this);
        // Four of the notice's six texts are replaced here; the second message in each language
        // keeps its default.
        escudo.strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad") +
                            QStringLiteral(" de facilitarle la confección de su declaración del ") +
                            QStringLiteral("I.R.P.F.-Retenciones modelo 188");
        escudo.strMsgEus1 = QStringLiteral("Programa hau P.F.E.Z.-Atxipenen 188 ereduaren aitorpena errazteko asmoz "
                                           "egina izan da");
        escudo.strTituloCas = QStringLiteral("I.R.P.F - Retenciones Modelo 188");
        escudo.strTituloEus = QStringLiteral("P.F.E.Z - Atxipenak. Eredua: 188");
        mostrarModal(escudo);
        QCoreApplication::processEvents();
    });
}

// Decides whether the program may end. It refuses while EnEspera holds the waiting flag, and also
// when a list will not close. The global objects are released only after the lists have gone, as
// the lists may still be using them.
void Mdi::closeEvent(QCloseEvent* e)
{
    if (m_booEnEspera) {
        e->ignore();
        return;
    }
    // The lists close first. One that waits for its entry window stays open, and the user is
    // told why the program goes on.
    if (!booCerrarListas()) {
        rt::showBox(m_strIdioma == u"E"
                        ? QStringLiteral("Datu-leiho bat irekita dago. Amaitu harekin programatik irten aurretik.")
                        : QStringLiteral("Hay una ventana de datos abierta. Termine con ella antes de salir del programa."),
                    rt::BoxKind::Information, Caption());
        e->ignore();
        return;
    }
    m_ctx.LiberarObjetosGlobales();
    e->accept();
}

// Stops at the first list that refuses to close and returns false; the lists closed before it stay
// closed. With no list open it returns true.
bool Mdi::booCerrarListas()
{
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (!sub->close())
            return false;
        // Closing only schedules the deletion for later. Deleting now makes sure the list is gone
        // before the caller releases the global objects. The loop goes over a copy of the area's
        // list, so removing a subwindow does not disturb it.
        delete sub;
    }
    return true;
}

void Mdi::ActualizarMenu()
{
    // An open list (and the entry windows it opens over the main window) has a menu bar of its
    // own with nothing in it, in the place of the main menu.
    bool hayLista = false;
    // A hidden list, or one in a hidden subwindow, does not count as open. The top-level entries
    // are then switched together, on when no list is left.
    for (QMdiSubWindow* sub : m_area->subWindowList())
        hayLista = hayLista || (sub->widget() && !sub->widget()->isHidden() && !sub->isHidden());
    for (QAction* a : menuBar()->actions())
        a->setEnabled(!hayLista);
}

void Mdi::MostrarHija(QWidget* ventana, bool maximizada)
{
    // Child lists have no close box: the user moves between them through their own buttons.
    QMdiSubWindow* sub = m_area->addSubWindow(ventana, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                           Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    // Ties the lifetimes in a chain: when the list is destroyed its subwindow closes and is
    // deleted, and that deletion refreshes the menu, which comes back once no list is open.
    connect(ventana, &QObject::destroyed, sub, [sub] { sub->close(); });
    connect(sub, &QObject::destroyed, this, [this] { ActualizarMenu(); });
    ui::setMdiChild(ventana, true);
    if (maximizada)
        sub->showMaximized();
    else
        sub->show();
    ActualizarMenu();
}

void Mdi::NoDisponible(const QString& funcion)
{
    rt::showBox(QStringLiteral("La función '") + funcion + QStringLiteral("' no está disponible en esta versión."),
                rt::BoxKind::Information, Caption());
}

// Shows message number numero of the "PAN" group in the user's language, with sufijo added as it
// stands; callers put the leading space in it, as with u' ' + fichero.
void Mdi::Aviso(std::int32_t numero, const QString& sufijo, rt::BoxKind icono)
{
    rt::showBox(m_ctx.ObtenerMensaje(QStringLiteral("PAN"), numero, m_strIdioma) + sufijo, icono, Caption());
}

// Opens the declarants' list, maximised, over the given record. Each step has its own trap, so one
// that fails leaves its default, such as an empty nif when the record has none to read, and the
// next still runs. Nothing is shown if the window factory returns null.
void Mdi::ListaRetenedores(rt::CollectionRef p_Retenedor, bool p_booSeleccionar)
{
    const QString titulo = QStringLiteral("Lista Retenedores");
    rt::trap(titulo, [&] { m_ctx.objGestorRed->Desbloquear(QStringLiteral("DECLARANTE"), QString()); });
    auto datos = rt::newCollection();
    rt::trap(titulo, [&] { datos->add(p_Retenedor, QStringLiteral("DECLARANTE")); });
    QString nif;
    rt::trap(titulo, [&] { nif = p_Retenedor->item(QStringLiteral("NIF")).toText(); });
    rt::trap(titulo, [&] {
        if (!m_ctx.fabricaVentanas) {
            NoDisponible(QStringLiteral("Lista de declarantes"));
            return;
        }
        if (QWidget* w = m_ctx.fabricaVentanas->crearListaRetenedores(*this, datos, m_strIdioma, nif, p_booSeleccionar))
            MostrarHija(w, true);
    });
}

// Opens the recipients' list for one declarant. The two records travel in one collection under the
// keys "DECLARANTE" and "PERCEPTOR"; unlike the declarants' list, it is not maximised.
void Mdi::ListaPerceptores(rt::CollectionRef p_Retenedor, rt::CollectionRef p_Perceptor)
{
    const QString titulo = QStringLiteral("Lista Perceptores");
    auto datos = rt::newCollection();
    rt::trap(titulo, [&] { datos->add(p_Retenedor, QStringLiteral("DECLARANTE")); });
    rt::trap(titulo, [&] { datos->add(p_Perceptor, QStringLiteral("PERCEPTOR")); });
    rt::trap(titulo, [&] {
        if (!m_ctx.fabricaVentanas) {
            NoDisponible(QStringLiteral("Lista de perceptores"));
            return;
        }
        if (QWidget* w = m_ctx.fabricaVentanas->crearListaPerceptores(*this, datos, m_strIdioma))
            MostrarHija(w, false);
    });
}

// Index 3 leaves through close(), so closeEvent can still refuse; index 1 opens the declarants'
// list; any other index, such as the separator's 2, does nothing.
void Mdi::MnuRet_Click(int index)
{
    if (index == 3) {
        close();
        return;
    }
    if (index != 1)
        return;
    rt::ignoreErrors([&] {
        // Without a presenter the user is told, taken to its data and returned to the menu; the
        // list does not open afterwards by itself.
        if (!m_ctx.booExistePresentador()) {
            rt::showBox(m_ctx.ObtenerMensaje(QStringLiteral("PAN"), 22, m_strIdioma), rt::BoxKind::Information,
                        kOrbeldia);
            m_ctx.MostrarDatosPresentador(m_strIdioma);
            return;
        }
        auto retenedor = rt::newCollection();
        if (m_ctx.fabricaVentanas)
            m_ctx.fabricaVentanas->booNuevoRetenedor(m_ctx, *retenedor);
        ListaRetenedores(retenedor, false);
    });
}

void Mdi::CambiarIdioma(const QString& idioma)
{
    rt::ignoreErrors([&] {
        // Done even when the language does not change: a checkable entry flips its own tick when
        // clicked, so choosing the current language again would otherwise leave it unticked.
        accion(QStringLiteral("mnuIdCas"))->setChecked(idioma == u"C");
        accion(QStringLiteral("mnuIdEus"))->setChecked(idioma == u"E");
    });
    rt::ignoreErrors([&] {
        if (m_strIdioma != idioma) {
            setStrIdioma(idioma);
            // The frame's caption is rewritten first, then the version is added to it, and last
            // the open lists get their titles in the new language.
            rt::ignoreErrors([&] { PonerCaptions(); });
            VersionEnTitulo(*this, *m_area);
            TitulosDeLasHijas();
        }
    });
    rt::ignoreErrors([&] {
        // Written on every choice, changed or not, from m_strIdioma, so the file receives the code
        // in force rather than the one asked for.
        EscribirINIFichero(TESVA_MAIN::strFicheroINI(), QStringLiteral("Opciones"), QStringLiteral("Idioma"),
                           m_strIdioma);
    });
}

void Mdi::TitulosDeLasHijas()
{
    if (!m_ctx.objGestorPantallas)
        return;
    const rt::Collection& definiciones = m_ctx.objGestorPantallas->Definiciones;
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        QWidget* hija = sub->widget();
        // A child's object name is the key of its screen definition; one without a definition
        // keeps its title.
        if (!hija || !definiciones.contains(hija->objectName()))
            continue;
        rt::ignoreErrors([&] {
            const QString titulo =
                definiciones.object<clsDefinicionPantalla>(hija->objectName())->strTitulo(m_strIdioma);
            if (!titulo.isNull())
                hija->setWindowTitle(titulo);
        });
    }
}

void Mdi::mnuIdCas_Click()
{
    CambiarIdioma(QStringLiteral("C"));
}

void Mdi::mnuIdEus_Click()
{
    CambiarIdioma(QStringLiteral("E"));
}

void Mdi::MnuPresentador_Click()
{
    rt::ignoreErrors([&] { m_ctx.MostrarDatosPresentador(m_strIdioma); });
}

void Mdi::mnuAyInd_Click()
{
    rt::ignoreErrors([&] {
        GestAyuda::clsGestorAyuda ayuda;
        ayuda.strRuta = rt::folders::join(TESVA_MAIN::strCarpetaPrograma(), QStringLiteral("_html"));
        ayuda.MostrarAyuda(QStringLiteral("Normativa"), m_strIdioma, QString());
    });
}

void Mdi::mnuAyCons_Click()
{
    rt::ignoreErrors([&] {
        F_ATTCON ventana(m_ctx, this);
        ventana.strIdioma = m_strIdioma;
        // Loaded here, after the language is set, so the texts are ready before the dialog is
        // handed to mostrarModal. The window remembers it and does not load again when shown.
        ventana.Form_Load();
        mostrarModal(ventana);
    });
}

// Runs cuerpo with the main window disabled, then enables it and gives it the focus back. With
// maximizar it also refuses to close meanwhile and maximises the window at the end. An exception
// leaving cuerpo would skip that restoring and leave the window disabled, so each caller catches
// errors inside the body it passes.
template <class Cuerpo> void Mdi::EnEspera(Cuerpo&& cuerpo, bool maximizar)
{
    if (maximizar)
        m_booEnEspera = true;
    setEnabled(false);
    cuerpo();
    setEnabled(true);
    setFocus();
    if (maximizar) {
        setWindowState(windowState() | Qt::WindowMaximized);
        m_booEnEspera = false;
    }
}

// Undoes what save and restore did to the connections: opens the data database again at ruta, then
// returns to shared access. The second step runs even if the first fails.
void Mdi::Reabrir(const QString& titulo, const QString& ruta)
{
    rt::trap(titulo, [&] { m_ctx.objBDEscritura->booConectar(ruta, false, false); });
    rt::trap(titulo, [&] { m_ctx.objGestorRed->booConectarAccesoCompartido(); });
}

// Saves a backup of the data database. Order matters: exclusive access first, then the database is
// closed so that its file is not held open while copied, and at the end it is reopened whatever
// the outcome. If exclusive access is refused nothing has been touched, and the command only says
// so.
void Mdi::MnuHacerCopia_Click()
{
    const QString titulo = QStringLiteral("Hacer Copia");
    bool exclusivo = false;
    rt::trap(titulo, [&] { exclusivo = m_ctx.objGestorRed->booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        Aviso(19);
        return;
    }
    rt::trap(titulo, [&] { m_ctx.objBDEscritura->CerrarBD(); });
    // What a save or a restore stopped half-way left in the data folder goes first.
    BorrarTrabajosDeRecuperacion(m_ctx.strCarpetaTrabajo);
    std::unique_ptr<IGestorCopiaSeguridad> copia;
    rt::trap(titulo, [&] {
        copia = m_bibliotecas->crearCopiaSeguridad();
        if (!copia) {
            NoDisponible(QStringLiteral("Hacer Copias de Seguridad"));
            return;
        }
        copia->strIdioma(m_strIdioma);
        copia->strClave(kClave);
        copia->strModelo(QStringLiteral("188"));
        copia->intEjercicio(2003);
        copia->strRuta(m_ctx.strCarpetaTrabajo);
        // The data database under the name it has on disk (names are told apart by case here).
        if (!copia->booAgregarFichero(QString(),
                                      strExtraerFichero(m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura))))
            return;
        QString fichero;
        bool cancelado = false;
        const bool ok = copia->booSalvar(fichero, cancelado);
        // Three outcomes: saved shows message 15 with the file's name, failed shows 17, and a
        // cancelled save that returned true shows nothing.
        if (ok && !cancelado)
            Aviso(15, u' ' + fichero);
        else if (!ok)
            Aviso(17, u' ' + fichero);
    });
    // The backup object is released before the database is reopened.
    rt::ignoreErrors([&] { copia.reset(); });
    Reabrir(titulo, m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura));
}

void Mdi::MnuRecuperarCopia_Click()
{
    const QString titulo = QStringLiteral("Recuperar Copia");
    bool exclusivo = false;
    rt::trap(titulo, [&] { exclusivo = m_ctx.objGestorRed->booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        Aviso(19);
        return;
    }
    bool fallo = false;
    // Runs one step in a trap and remembers a failure, which in the end chooses the message; the
    // steps after it still run.
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(titulo, cuerpo))
            fallo = true;
    };
    const QString datos = strComponerRuta(m_ctx.strCarpetaTrabajo, QStringLiteral("TESVA_BDE.mdb"));
    // Takes the file under its fixed name when it exists and otherwise the context's path. It is
    // settled before anything is closed or replaced, so the file checked during the restore and
    // the one reopened at the end have the same path.
    const QString rutaDatos = QFile::exists(datos) ? datos : m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura);
    paso([&] { m_ctx.objBDEscritura->CerrarBD(); });
    // What a restore stopped half-way left in the data folder goes first.
    BorrarTrabajosDeRecuperacion(m_ctx.strCarpetaTrabajo);
    bool restaurado = false;
    bool conDatos = false;
    std::unique_ptr<IGestorCopiaSeguridad> copia;
    ClsConversionBD conversion;
    // Tells the conversion which tables it works with and which empty database it starts from. It
    // has to be ready before the restore begins, because the check below uses it while the restore
    // is running.
    conversion.AgregarTablasNuevas(QStringLiteral("T_VERSION"));
    for (const char* t : {"PERSONAS", "PRESENTADOR", "DECLARANTE", "PERCEPTOR"})
        conversion.AgregarTablas(QLatin1String(t));
    conversion.StrBDVacia = TESVA_MAIN::strPlantilla();
    paso([&] {
        copia = m_bibliotecas->crearCopiaSeguridad();
        if (!copia) {
            NoDisponible(QStringLiteral("Recuperar Copia de Seguridad"));
            return;
        }
        copia->strIdioma(m_strIdioma);
        copia->strClave(kClave);
        copia->strRuta(m_ctx.strCarpetaTrabajo);
        // The program's backups hold its data database alone. The restored database is checked
        // and carried into the current design before anything is replaced, so that a damaged
        // one, or one the conversion cannot take, never replaces the working one, and a restore
        // stopped at any moment leaves the data as they were or as the backup holds them. Any
        // other file refuses the backup.
        const QFileInfo enDisco(rutaDatos);
        copia->comprobarRestaurado([&, enDisco](const QString& f, const QString& destino) {
            // Accepts just the data database: same folder and same name, ignoring case. For
            // "TESVA_BDE.mdb" on disk, a target "tesva_bde.mdb" in that folder goes on to the
            // check, while another name or folder returns false at once.
            const QFileInfo d(destino);
            if (d.absolutePath() != enDisco.absolutePath()
                || d.fileName().compare(enDisco.fileName(), Qt::CaseInsensitive) != 0)
                return false;
            // The update runs only if the check of the origin passed. The result is kept in
            // conDatos too, so that the code after the restore knows the data database was really
            // among the files accepted.
            conDatos = conversion.booComprobarOrigen(f) && conversion.booPonerAlDia(f);
            return conDatos;
        });
        bool cancelado = false;
        if (!copia->booRestaurar(cancelado)) {
            fallo = true;
            return;
        }
        // A cancelled restore sets neither fallo nor restaurado, so it ends without a message
        // unless an earlier step failed.
        if (cancelado)
            return;
        // A backup that did not put the data database back has not restored them.
        if (!conDatos) {
            Aviso(50);
            fallo = true;
            return;
        }
        restaurado = true;
    });
    // Failure wins over success. When neither flag is set, after a cancellation or when the
    // library is not available, no result is announced.
    if (fallo)
        Aviso(18);
    else if (restaurado)
        Aviso(16);
    // Released here on purpose of order: its check refers to conversion and conDatos by reference,
    // and the object must not outlive them. The database is reopened only afterwards.
    rt::ignoreErrors([&] { copia.reset(); });
    Reabrir(titulo, rutaDatos);
}

// Imports data through the import library. The presenter is checked before exclusive access is
// requested, so leaving for lack of one has no access to give back. After that point, every way
// out of the main step passes through the release of the objects and the return to shared access.
void Mdi::MnuImportacion_Click()
{
    const QString titulo = QStringLiteral("Importar Datos");
    bool presentador = false;
    rt::trap(titulo, [&] { presentador = m_ctx.booExistePresentador(); });
    if (!presentador) {
        rt::trap(titulo, [&] {
            rt::showBox(m_ctx.ObtenerMensaje(QStringLiteral("PAN"), 26, m_strIdioma), rt::BoxKind::Information,
                        kOrbeldia);
            m_ctx.MostrarDatosPresentador(m_strIdioma);
        });
        return;
    }
    bool exclusivo = false;
    rt::trap(titulo, [&] { exclusivo = m_ctx.objGestorRed->booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        Aviso(19);
        return;
    }
    std::shared_ptr<IObjetoAplicacion> importador;
    std::unique_ptr<IGesImportacion> gestor;
    rt::trap(titulo, [&] {
        importador = m_bibliotecas->crearImportador();
        gestor = m_bibliotecas->crearImportacion();
        if (!importador || !gestor) {
            NoDisponible(QStringLiteral("Importar Datos"));
            return;
        }
        // The importer receives its language before it is handed over, and the manager has its
        // settings before booInicializar. If that call returns false the list and the format are
        // not added and no window opens.
        importador->strIdioma(m_strIdioma);
        gestor->objAppImportacion(importador);
        gestor->StrFicheroINI(TESVA_MAIN::strFicheroINI());
        gestor->strIdioma(m_strIdioma);
        if (!gestor->booInicializar(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura)))
            return;
        gestor->booAgregarListaSQL(QStringLiteral("SELECT * FROM LST01"),
                                   m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura), QStringLiteral("LST_RETENEDORES"));
        gestor->booAgregarFormato(QStringLiteral("GAZ2002"),
                                  rt::folders::join(TESVA_MAIN::strCarpetaPrograma(), QStringLiteral("ModImp/_PRN/F_ENT.TXT")),
                                  m_ctx.ObtenerMensaje(QStringLiteral("PAN"), 27, m_strIdioma), false, QString());
        // The inner trap keeps an error in the window from leaving EnEspera before the main window
        // is enabled again.
        EnEspera([&] { rt::trap(titulo, [&] { gestor->MostrarVentana(); }); });
    });
    // The manager goes first because it holds a reference to the importer, which is destroyed only
    // when the last one is dropped. The importer's destructor rolls back a transaction still open,
    // so this must happen before access becomes shared again.
    rt::ignoreErrors([&] { gestor.reset(); });
    rt::ignoreErrors([&] { importador.reset(); });
    rt::trap(titulo, [&] { m_ctx.objGestorRed->booConectarAccesoCompartido(); });
}

// Hands the manager and the presentation object their settings and then loads the configuration,
// whose result it returns. The order is fixed: everything is set before booCargarConfiguracion.
// p_presentacion must not be null, as it is used at once.
bool booPrepararPresentacion(TESVA_MAIN& p_ctx, const QString& p_strIdioma, IGesPresentacion& p_gestor,
                             const std::shared_ptr<IObjetoAplicacion>& p_presentacion)
{
    p_presentacion->strIdioma(p_strIdioma);
    p_gestor.strIdioma(p_strIdioma);
    p_gestor.strBD(p_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura));
    p_gestor.strCaption(p_ctx.ObtenerMensaje(QStringLiteral("PAN"), 37, p_strIdioma));
    p_gestor.strConsulta(QStringLiteral("LST03"));
    p_gestor.strFicConfiguracion(TESVA_MAIN::strFicheroINI());
    p_gestor.booExclusivo(false);
    p_gestor.objPresentacion(p_presentacion);
    return p_gestor.booCargarConfiguracion(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura));
}

// Opens the screen for printing or filing the return. Here exclusive access is taken before the
// presenter is checked, so the exit for a missing presenter has to give it back, unlike in the
// import command.
void Mdi::mnuImpresion_Click()
{
    const QString titulo = QStringLiteral("Menu Impresión/Internet");
    bool exclusivo = false;
    rt::trap(titulo, [&] { exclusivo = m_ctx.objGestorRed->booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        Aviso(19);
        return;
    }
    bool presentador = false;
    rt::trap(titulo, [&] { presentador = m_ctx.booExistePresentador(); });
    if (!presentador) {
        rt::trap(titulo, [&] {
            Aviso(22);
            m_ctx.MostrarDatosPresentador(m_strIdioma);
        });
        rt::trap(titulo, [&] { m_ctx.objGestorRed->booConectarAccesoCompartido(); });
        return;
    }
    std::unique_ptr<IGesPresentacion> gestor;
    std::shared_ptr<IObjetoAplicacion> presentacion;
    rt::trap(titulo, [&] {
        gestor = m_bibliotecas->crearPresentacion();
        presentacion = m_bibliotecas->crearClsPresentacion();
        if (!gestor || !presentacion)
            NoDisponible(QStringLiteral("Disquetes-Impresos/Internet"));
    });
    if (gestor && presentacion) {
        rt::trap(titulo, [&] {
            // The selection screen opens only if the configuration loaded. The final false leaves
            // the main window's state alone afterwards and does not set the waiting flag.
            if (booPrepararPresentacion(m_ctx, m_strIdioma, *gestor, presentacion))
                EnEspera([&] { rt::trap(titulo, [&] { gestor->booMostrarPantallaSeleccion(); }); }, false);
        });
        // Runs whether or not the screen was shown, so the manager is closed even after a
        // configuration that failed to load.
        rt::trap(titulo, [&] { gestor->Cerrar(); });
    }
    // Drops only this function's reference: the manager keeps its own, so the presentation object
    // lives until the manager is released on the next line.
    rt::ignoreErrors([&] { presentacion.reset(); });
    rt::ignoreErrors([&] { gestor.reset(); });
    rt::trap(titulo, [&] { m_ctx.objGestorRed->booConectarAccesoCompartido(); });
}

void Mdi::mnuConsulta_Click()
{
    const QString titulo = QStringLiteral("Consulta");
    rt::trap(titulo, [&] {
        // Zero and negative results are both taken as having no declarants, and the user is told
        // instead of being shown an empty query.
        if (m_ctx.booHayRetenedores() <= 0) {
            Aviso(41, {}, rt::BoxKind::Exclamation);
            return;
        }
        std::unique_ptr<IVentanaConsultas> consultas = m_bibliotecas->crearConsultas();
        if (!consultas) {
            NoDisponible(QStringLiteral("Consulta Declarados"));
            return;
        }
        EnEspera([&] {
            rt::trap(titulo, [&] {
                consultas->strIdioma(m_strIdioma);
                consultas->booDesarrollo(false);
                consultas->strBDLectura(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura));
                consultas->strBDEscritura(m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura));
                consultas->Show();
                // Show() is followed by polling: ten times a second at most, pending events are
                // handled so that the query window responds, until it reports itself inactive.
                // Only then does EnEspera enable the main window, and the query object is
                // destroyed when the outer step ends.
                while (consultas->booActivo()) {
                    QThread::msleep(100);
                    QCoreApplication::processEvents();
                }
            });
        });
    });
}

void Mdi::MnuVisor_Click()
{
    rt::ignoreErrors([&] {
        std::unique_ptr<IVisor> visor = m_bibliotecas->crearVisor();
        if (!visor) {
            NoDisponible(QStringLiteral("Examinar el contenido del fichero"));
            return;
        }
        const QString programa = TESVA_MAIN::strCarpetaPrograma();
        // Each setting is made on its own, so one that fails keeps the viewer's default and the
        // others are still applied.
        rt::ignoreErrors([&] { visor->strFicheroConfiguracion(rt::folders::join(rt::folders::config(), QStringLiteral("Visor.ini"))); });
        rt::ignoreErrors([&] { visor->strIdioma(m_strIdioma); });
        rt::ignoreErrors([&] { visor->lngTamaño(5); });
        rt::ignoreErrors([&] { visor->strBDL(TESVA_MAIN::strFicheroPrograma(QStringLiteral("Visor.MDB"))); });
        rt::ignoreErrors([&] { visor->strFicFormatoEntrada(rt::folders::join(programa, QStringLiteral("ModImp/_PRN/F_ENT.TXT"))); });
        rt::ignoreErrors([&] { visor->strMascaraFicDisquete(QStringLiteral("*.*")); });
        rt::ignoreErrors([&] { visor->strMascaraFicInternet(QStringLiteral("*.188")); });
        bool ok = false;
        // ok stays false if the call throws, so the viewer is shown only after an initialisation
        // that finished and returned true.
        rt::ignoreErrors([&] { ok = visor->booInicializar(); });
        if (ok)
            EnEspera([&] { rt::ignoreErrors([&] { visor->Mostrar(); }); });
    });
}
