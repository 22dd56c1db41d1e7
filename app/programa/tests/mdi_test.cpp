// The main window: language, lists, closing, the opening notice and the six commands over
// recording libraries.
#include "Entorno.h"
#include "Fabricas.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "clsGestorRed.h"

#include "BFG_FINI.h"
#include "GestAyuda_Ayuda.h"
#include "B_Utilidades_Comun.h"
#include "clsInterfazAlmacDAO36.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include "runtime/Folders.h"
#include <QLabel>
#include <QUrl>
#include <QMdiArea>
#include <QMenuBar>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Everything the fakes are asked, in order.
struct Registro {
    // One log shared by the fakes of a test: each holds a reference to the same Registro, so a
    // comparison of this list checks the order of calls across libraries, windows and dialogs as
    // one sequence.
    QStringList llamadas;
    void operator()(const QString& s) { llamadas << s; }
};

// Writes a flag as one letter so that several fit in one log entry; estado() strings three
// together, as in "estado SNS".
QString b(bool v) { return v ? "S" : "N"; }

// Backup manager whose setters log the value they are given. A save answers with the two flags
// below, a restore with whatever the restaurar callable does and returns.
class CopiaFalsa : public IGestorCopiaSeguridad {
public:
    explicit CopiaFalsa(Registro& r, std::function<bool(bool&)> restaurar) : r(r), restaurar(std::move(restaurar)) {}
    Registro& r;
    std::function<bool(bool&)> restaurar;
    // Independent answers of booSalvar. With cancelar set and salvarOk still true the command is
    // expected to show no message, so a cancellation counts before the result does.
    bool salvarOk = true, cancelar = false;
    void strIdioma(const QString& v) override { r("copia.strIdioma=" + v); }
    void strClave(const QString& v) override { r("copia.strClave=" + v); }
    void strModelo(const QString& v) override { r("copia.strModelo=" + v); }
    void intEjercicio(std::int16_t v) override { r("copia.intEjercicio=" + QString::number(v)); }
    void strRuta(const QString& v) override { r("copia.strRuta=" + v); }
    bool booAgregarFichero(const QString& s, const QString& a) override
    {
        r("copia.booAgregarFichero(" + s + "," + a + ")");
        return true;
    }
    // Runs in the middle of a save. It has to hold something callable, since calling an empty
    // std::function throws; the factory's default is a lambda that does nothing.
    std::function<void()> durante;
    bool booSalvar(QString& f, bool& c) override
    {
        r("copia.booSalvar");
        // Called before the output arguments are filled, so when it throws the caller gets neither
        // a file name nor a cancel flag.
        durante();
        // The name is given back whatever the outcome, because the message of a failed save quotes
        // it just as the message of a good one does.
        f = "/copias/Copia Seguridad 188 2003.cs";
        c = cancelar;
        return salvarOk;
    }
    bool booRestaurar(bool& c) override
    {
        r("copia.booRestaurar");
        return restaurar(c);
    }
    // Points at a member of the factory, not of this fake, so a test can call the check through
    // the factory while booRestaurar is still running. Null means that the check is logged and
    // dropped.
    std::function<bool(const QString&)>* comprobar = nullptr;
    void comprobarRestaurado(std::function<bool(const QString&)> v) override
    {
        r("copia.comprobarRestaurado");
        if (comprobar)
            *comprobar = std::move(v);
    }
};

// Stands for either application object. The name given at creation prefixes its entries, which
// keeps "clsImportador.strIdioma=C" apart from "ClsPresentacion.strIdioma=E" in the shared log.
class ObjetoFalso : public IObjetoAplicacion {
public:
    ObjetoFalso(Registro& r, QString n) : r(r), n(std::move(n)) {}
    Registro& r;
    QString n;
    void strIdioma(const QString& v) override { r(n + ".strIdioma=" + v); }
};

// Import library that logs its set-up and accepts each step of it, so the command goes on to
// MostrarVentana, where durante runs as if the user were working in the window.
class ImportacionFalsa : public IGesImportacion {
public:
    ImportacionFalsa(Registro& r, std::function<void()> durante) : r(r), durante(std::move(durante)) {}
    Registro& r;
    std::function<void()> durante;
    // Only the presence of the object is logged, S or N, since a pointer value could not be
    // compared with a fixed text.
    void objAppImportacion(std::shared_ptr<IObjetoAplicacion> v) override { r("imp.objAppImportacion=" + b(bool(v))); }
    void StrFicheroINI(const QString& v) override { r("imp.StrFicheroINI=" + v); }
    void strIdioma(const QString& v) override { r("imp.strIdioma=" + v); }
    bool booInicializar(const QString& p) override
    {
        r("imp.booInicializar(" + p + ")");
        return true;
    }
    bool booAgregarListaSQL(const QString& s, const QString& d, const QString& n) override
    {
        r("imp.booAgregarListaSQL(" + s + "," + d + "," + n + ")");
        return true;
    }
    bool booAgregarFormato(const QString& n, const QString& f, const QString& d, bool e, const QString& a) override
    {
        r("imp.booAgregarFormato(" + n + "," + f + "," + d + "," + b(e) + "," + a + ")");
        return true;
    }
    void MostrarVentana() override
    {
        r("imp.MostrarVentana");
        durante();
    }
};

// Printed forms library. The test's callback runs inside the selection screen, and Cerrar has an
// entry of its own so that a test can see it was reached even when the screen ended with an
// exception.
class PresentacionFalsa : public IGesPresentacion {
public:
    PresentacionFalsa(Registro& r, std::function<void()> durante) : r(r), durante(std::move(durante)) {}
    Registro& r;
    std::function<void()> durante;
    void strIdioma(const QString& v) override { r("pre.strIdioma=" + v); }
    void strBD(const QString& v) override { r("pre.strBD=" + v); }
    void strCaption(const QString& v) override { r("pre.strCaption=" + v); }
    void strConsulta(const QString& v) override { r("pre.strConsulta=" + v); }
    void strFicConfiguracion(const QString& v) override { r("pre.strFicConfiguracion=" + v); }
    void booExclusivo(bool v) override { r("pre.booExclusivo=" + b(v)); }
    void objPresentacion(std::shared_ptr<IObjetoAplicacion> v) override { r("pre.objPresentacion=" + b(bool(v))); }
    bool booCargarConfiguracion(const QString& p) override
    {
        r("pre.booCargarConfiguracion(" + p + ")");
        return true;
    }
    bool booMostrarPantallaSeleccion() override
    {
        r("pre.booMostrarPantallaSeleccion");
        // If this throws, the method never returns its true and the command sees the exception
        // instead of a result.
        durante();
        return true;
    }
    void Cerrar() override { r("pre.Cerrar"); }
};

// Viewer that logs its settings and runs the callback from Mostrar, the point at which a real
// window would be in front of the user.
class VisorFalso : public IVisor {
public:
    VisorFalso(Registro& r, std::function<void()> durante) : r(r), durante(std::move(durante)) {}
    Registro& r;
    std::function<void()> durante;
    void strFicheroConfiguracion(const QString& v) override { r("visor.strFicheroConfiguracion=" + v); }
    void strIdioma(const QString& v) override { r("visor.strIdioma=" + v); }
    void lngTamaño(std::int32_t v) override { r("visor.lngTamaño=" + QString::number(v)); }
    void strBDL(const QString& v) override { r("visor.strBDL=" + v); }
    void strFicFormatoEntrada(const QString& v) override { r("visor.strFicFormatoEntrada=" + v); }
    void strMascaraFicDisquete(const QString& v) override { r("visor.strMascaraFicDisquete=" + v); }
    void strMascaraFicInternet(const QString& v) override { r("visor.strMascaraFicInternet=" + v); }
    bool booInicializar() override
    {
        r("visor.booInicializar");
        return true;
    }
    void Mostrar() override
    {
        r("visor.Mostrar");
        durante();
    }
};

// Query window that does not block: Show returns at once and the command keeps asking booActivo
// until it answers false. The callback therefore runs on each poll instead of once.
class ConsultasFalsas : public IVentanaConsultas {
public:
    ConsultasFalsas(Registro& r, std::function<void()> durante) : r(r), durante(std::move(durante)) {}
    Registro& r;
    std::function<void()> durante;
    // Polls left before the window counts as closed. From 3 the answers are true (2 left), true (1
    // left) and false (0 left), so one query logs three states. It is mutable because the polling
    // method is const.
    mutable int vueltas = 3;
    void strIdioma(const QString& v) override { r("con.strIdioma=" + v); }
    void booDesarrollo(bool v) override { r("con.booDesarrollo=" + b(v)); }
    void strBDLectura(const QString& v) override { r("con.strBDLectura=" + v); }
    void strBDEscritura(const QString& v) override { r("con.strBDEscritura=" + v); }
    void Show() override { r("con.Show"); }
    bool booActivo() const override
    {
        // Runs before the count goes down, so the last poll, the one that answers false, still
        // logs a state.
        const_cast<ConsultasFalsas*>(this)->durante();
        return --vueltas > 0;
    }
};

// Factory through which a test steers the fakes. Each fake takes a copy of the current settings
// when it is created, so a test has to set durante, restaurar and the flags before it calls the
// command; a later change does not reach a fake already made.
class Bibliotecas : public FabricaBibliotecas {
public:
    Registro& r;
    // Both defaults are callable on purpose: the fakes call them without checking for an empty
    // function.
    std::function<void()> durante = [] {};
    std::function<bool(bool&)> restaurar = [](bool&) { return true; };
    std::function<bool(const QString&)> comprobar;  // the check the restore was given
    bool salvarOk = true, cancelar = false;
    explicit Bibliotecas(Registro& r) : r(r) {}
    std::unique_ptr<IGestorCopiaSeguridad> crearCopiaSeguridad() override
    {
        r("crear copia");
        auto c = std::make_unique<CopiaFalsa>(r, restaurar);
        c->salvarOk = salvarOk;
        c->cancelar = cancelar;
        c->durante = durante;
        // Handed over by address, unlike the settings above, because here the value travels back
        // from the fake to the test.
        c->comprobar = &comprobar;
        return c;
    }
    std::shared_ptr<IObjetoAplicacion> crearImportador() override
    {
        r("crear clsImportador");
        return std::make_shared<ObjetoFalso>(r, "clsImportador");
    }
    std::unique_ptr<IGesImportacion> crearImportacion() override
    {
        r("crear importacion");
        return std::make_unique<ImportacionFalsa>(r, durante);
    }
    std::unique_ptr<IGesPresentacion> crearPresentacion() override
    {
        r("crear presentacion");
        return std::make_unique<PresentacionFalsa>(r, durante);
    }
    std::shared_ptr<IObjetoAplicacion> crearClsPresentacion() override
    {
        r("crear ClsPresentacion");
        return std::make_shared<ObjetoFalso>(r, "ClsPresentacion");
    }
    std::unique_ptr<IVisor> crearVisor() override
    {
        r("crear visor");
        return std::make_unique<VisorFalso>(r, durante);
    }
    std::unique_ptr<IVentanaConsultas> crearConsultas() override
    {
        r("crear consultas");
        return std::make_unique<ConsultasFalsas>(r, durante);
    }
};

// Window factory without real screens: the lists become labels, and the presenter's screen becomes
// a log entry.
class Ventanas : public FabricaVentanas {
public:
    Registro& r;
    explicit Ventanas(Registro& r) : r(r) {}
    QWidget* crearListaRetenedores(IVentanaPrincipal&, rt::CollectionRef datos, const QString& idioma, const QString& nif,
                                   bool sel) override
    {
        // For example "lista retenedores 1,S,C,'',N" means one entry in the collection, found
        // under DECLARANTE, language C, an empty NIF and no positioning. The quotes keep an empty
        // NIF visible in the log.
        r("lista retenedores " + QString::number(datos->count()) + "," + b(datos->contains("DECLARANTE")) + "," +
          idioma + ",'" + nif + "'," + b(sel));
        return lista("F_RETENEDOR_LISTA");
    }
    QWidget* crearListaPerceptores(IVentanaPrincipal&, rt::CollectionRef datos, const QString& idioma) override
    {
        // Logs the first two keys by position, counted from 1, so the order DECLARANTE, PERCEPTOR
        // is checked as well as their presence. Both keys are dereferenced, so the collection must
        // hold at least two keyed entries.
        r("lista perceptores " + *datos->keyAt(1) + "," + *datos->keyAt(2) + "," + idioma);
        return lista("F_PERCEPTOR_LISTA");
    }
    // A list stands in under its screen's name.
    static QWidget* lista(const char* nombre)
    {
        // Created without a parent: whoever receives the label has to take ownership of it.
        auto* l = new QLabel(QString::fromLatin1(nombre));
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    }
    bool booNuevoRetenedor(TESVA_MAIN&, rt::Collection& datos) override
    {
        // The entry exists but is empty, the same shape that the title tests build by hand before
        // they call ListaRetenedores.
        datos.add(QStringLiteral(""), "NIF");
        return true;
    }
    void MostrarDatosPresentador(TESVA_MAIN&, const QString& idioma) override { r("presentador " + idioma); }
};

// Starts the program in its own environment and opens the main window over the recording
// factories. A test prepares data and factory settings, calls a menu handler, then compares the
// log, the message boxes and the state that the command leaves behind.
class Principal : public ::testing::Test {
protected:
    Principal()
    {
        // The factories have to be in place before the window is built, as the window receives
        // both the context and the library factory in its constructor.
        bibliotecas = std::make_shared<Bibliotecas>(registro);
        ctx.fabricaVentanas = std::make_shared<Ventanas>(registro);
        mdi = std::make_unique<Mdi>(ctx, bibliotecas);
        // Replaces the showing of modal dialogs, which would wait for a user, with a log entry
        // that carries the dialog's object name.
        mdi->mostrarModal = [this](QDialog& d) { registro("modal " + d.objectName()); };
        mdi->Form_Load();
        // Boxes recorded during start-up are dropped so that a test counts its own from zero. The
        // call log is not cleared here, so an entry left by Form_Load would show up in the first
        // comparison.
        cajas->clear();
    }
    QString trabajo(const QString& n) const { return ctx.strCarpetaTrabajo + "/" + n; }
    QString programa(const QString& n) const { return entorno.programa() + "/" + n; }
    // Stores one presenter, which the declarant list, the import and the printed forms require
    // before they go on. Tests of the refusal leave this call out.
    void presentador() { ctx.objBDEscritura->booEjecutarSQL("INSERT INTO PRESENTADOR VALUES ('B12345674', 'A')", true, true); }
    // Whether this copy holds the network database exclusively, seen from another connection.
    bool exclusiva() const
    {
        try {
            // The handle returned is not kept, so the probe leaves no second connection behind
            // that could block a later command. Any failure to open counts as exclusive, so the
            // answer means something only while the file exists.
            db::Database::open(trabajo("XW03RED.MDB"), false, true);
            return false;
        } catch (...) {
            return true;
        }
    }
    // The state that a command must leave behind, whether it worked, failed or was refused:
    // network database shared again and its manager connected, write database open, window enabled
    // and not waiting.
    void comprobarDevuelto()
    {
        EXPECT_FALSE(exclusiva());
        EXPECT_TRUE(ctx.objGestorRed->booConectado());
        // Stops this helper before the next line would use a null database. An ASSERT returns from
        // the function it stands in, so the calling test goes on after the failure.
        ASSERT_TRUE(ctx.objBDEscritura->Dtb());
        EXPECT_TRUE(ctx.objBDEscritura->Dtb()->isOpen());
        EXPECT_TRUE(mdi->isEnabled());
        EXPECT_FALSE(mdi->booEnEspera());
    }
    // Three letters in a fixed order: exclusive access, window enabled, window waiting. "estado
    // SNS" is therefore exclusive, disabled and waiting, while "estado NNS" is the same without
    // the exclusive access.
    QString estado() { return "estado " + b(exclusiva()) + b(mdi->isEnabled()) + b(mdi->booEnEspera()); }
    // The data database with the declarant 'ACTUAL' stored; its bytes as closed.
    QByteArray conDeclaranteActual()
    {
        const QString bde = trabajo("TESVA_BDE.MDB");
        ctx.objBDEscritura->booEjecutarSQL("INSERT INTO DECLARANTE VALUES ('ACTUAL', 2003)", true, true);
        // Closed before the file is read so that the bytes are those of a finished database, then
        // connected again because the commands and the tests expect to find it open.
        ctx.objBDEscritura->CerrarBD();
        const QByteArray bytes = contenido(bde);
        ctx.objBDEscritura->booConectar(bde, false, false);
        return bytes;
    }

    // Declared first, so it is already recording while the program starts and is the last member
    // to go. The order of the members matters throughout: they are built from top to bottom and
    // destroyed in reverse.
    rt::ScopedRecordingBoxes cajas;
    ProgramaIniciado iniciado;
    // These two references point into iniciado and so must stay below it.
    Entorno& entorno = iniciado.entorno;
    TESVA_MAIN& ctx = iniciado.ctx;
    // Has to stay above bibliotecas and mdi: the fakes write to it through references, and it must
    // outlive the window that uses them.
    Registro registro;
    std::shared_ptr<Bibliotecas> bibliotecas;
    std::unique_ptr<Mdi> mdi;
};

// Follows the language through the places it shows in: the stored code, the menu marks, the title,
// the menu texts and the INI key.
TEST_F(Principal, IdiomaMarcasTituloEINI)
{
    // Blanks and case are ignored, so "e " gives E, but only that single letter counts: "EUS", an
    // empty text and "X" all fall back to C. The last case leaves the window in E for the checks
    // that follow.
    const std::pair<const char*, const char*> casos[] = {{"e ", "E"}, {"EUS", "C"}, {"", "C"}, {"X", "C"}, {"E", "E"}};
    for (auto [v, r] : casos) {
        mdi->setStrIdioma(v);
        EXPECT_EQ(mdi->strIdioma(), r) << v;
    }
    // Setting the language alone only stores it here; loading the form again applies it to the
    // marks and texts.
    mdi->Form_Load();
    EXPECT_TRUE(mdi->accion("mnuIdEus")->isChecked());
    EXPECT_FALSE(mdi->accion("mnuIdCas")->isChecked());
    EXPECT_TRUE(mdi->windowTitle().startsWith("Atxikipenak eta konturako sarrerak - 188 eredua (")) << mdi->windowTitle().toStdString();
    EXPECT_EQ(mdi->accion("MnuRet", 1)->text(), "&Ireki");

    mdi->mnuIdCas_Click();
    EXPECT_TRUE(mdi->windowTitle().startsWith("Retenciones e ingresos a cuenta - Modelo 188 ("));
    // The title is rebuilt, not extended: the version part must appear once even after two loads
    // and a switch.
    EXPECT_EQ(mdi->windowTitle().count("(v"), 1);
    EXPECT_EQ(mdi->accion("MnuHacerCopia")->text(), "Hacer Copias de Seguridad");
    EXPECT_TRUE(mdi->accion("mnuIdCas")->isChecked());
    EXPECT_FALSE(mdi->accion("mnuIdEus")->isChecked());
    EXPECT_EQ(entorno.leerINI("Opciones", "Idioma"), "C");

    // The current language again: nothing refreshed, the key still written.
    EscribirINIFichero(entorno.ini(), "Opciones", "Idioma", "?");
    const QString titulo = mdi->windowTitle();
    mdi->mnuIdCas_Click();
    EXPECT_EQ(mdi->windowTitle(), titulo);
    EXPECT_EQ(entorno.leerINI("Opciones", "Idioma"), "C");
    mdi->mnuIdEus_Click();
    EXPECT_EQ(entorno.leerINI("Opciones", "Idioma"), "E");
    // None of the switches, including the repeated one, may raise a message.
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Principal, ElTituloSigueAlIdiomaConUnaListaMaximizada)
{
    // A maximised list shows its title after the frame's; a language switch rebuilds the
    // frame's part, and no part of the old language stays behind.
    mdi->setStrIdioma("E");
    mdi->Form_Load();
    // This language belongs to the whole process and not to the window, which is why the test sets
    // it back to C at its end; otherwise tests run later would inherit E.
    EXPECT_EQ(rt::applicationLanguage(), "E");
    mdi->show();
    // Takes the part from the last " (" to the end, so the expected titles do not depend on the
    // version. It must be read before a list opens, while nothing follows the version in the
    // title.
    const QString version = mdi->windowTitle().mid(mdi->windowTitle().lastIndexOf(" ("));
    auto retenedor = rt::newCollection();
    retenedor->add(QStringLiteral(""), "NIF");
    mdi->ListaRetenedores(retenedor, false);
    ASSERT_EQ(mdi->area()->subWindowList().size(), 1);
    QWidget* lista = mdi->area()->subWindowList().front()->widget();
    lista->setWindowTitle("Aitortzaileak");
    // Lets pending events run so that the list's new title has reached the frame before it is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(mdi->windowTitle(), "Atxikipenak eta konturako sarrerak - 188 eredua" + version + " - [Aitortzaileak]");

    mdi->mnuIdCas_Click();
    EXPECT_EQ(rt::applicationLanguage(), "C");
    lista->setWindowTitle("Declarantes");
    QCoreApplication::processEvents();
    EXPECT_EQ(mdi->windowTitle(), "Retenciones e ingresos a cuenta - Modelo 188" + version + " - [Declarantes]");
    // Deleting the widget while it is maximised must take its bracketed part out of the title and
    // leave name and version as they were.
    delete lista;
    QCoreApplication::processEvents();
    EXPECT_EQ(mdi->windowTitle(), "Retenciones e ingresos a cuenta - Modelo 188" + version);
    mdi->mnuIdEus_Click();
    EXPECT_EQ(mdi->windowTitle(), "Atxikipenak eta konturako sarrerak - 188 eredua" + version);
    rt::setApplicationLanguage("C");
}

// The lists open across a language switch keep their texts, but their titles follow it: the
// maximised declarant list's, which this window's title shows, and the perceptor list's beside.
TEST_F(Principal, LasListasAbiertasTomanElTituloDelIdioma)
{
    mdi->setStrIdioma("E");
    mdi->Form_Load();
    mdi->show();
    const QString version = mdi->windowTitle().mid(mdi->windowTitle().lastIndexOf(" ("));
    // The lists only need a collection with a NIF entry; its value plays no part in the titles.
    auto retenedor = rt::newCollection();
    retenedor->add(QStringLiteral(""), "NIF");
    mdi->ListaRetenedores(retenedor, false);
    mdi->ListaPerceptores(retenedor, rt::newCollection());
    // Has to stop the test on failure, since the next lines index both windows.
    ASSERT_EQ(mdi->area()->subWindowList().size(), 2);
    // subWindowList gives the windows in order of creation by default, so 0 is the declarant list
    // and 1 the perceptor list, whichever of them is active.
    QWidget* declarantes = mdi->area()->subWindowList().at(0)->widget();
    QWidget* perceptores = mdi->area()->subWindowList().at(1)->widget();
    declarantes->setWindowTitle("Aitortzaileak");
    perceptores->setWindowTitle("Hartzaileak");
    // The perceptor list was opened last, so the declarant list has to be activated and maximised
    // for its title to be the one in the frame.
    mdi->area()->setActiveSubWindow(mdi->area()->subWindowList().at(0));
    mdi->area()->subWindowList().at(0)->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_EQ(mdi->windowTitle(), "Atxikipenak eta konturako sarrerak - 188 eredua" + version + " - [Aitortzaileak]");

    // Each case names the handler to call and the three titles expected after it. The order
    // matters: the window starts in E, so going to C first and back to E makes each step a real
    // change of language.
    const struct {
        void (Mdi::*cambio)();
        const char *principal, *lista, *otra;
    } casos[] = {{&Mdi::mnuIdCas_Click, "Retenciones e ingresos a cuenta - Modelo 188", "Declarantes", "Perceptores"},
                 {&Mdi::mnuIdEus_Click, "Atxikipenak eta konturako sarrerak - 188 eredua", "Aitortzaileak", "Hartzaileak"}};
    // Nothing in the loop sets the list titles by hand, so the new texts can only come from the
    // switch itself.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        (mdi.get()->*c.cambio)();
        QCoreApplication::processEvents();
        EXPECT_EQ(mdi->windowTitle(), QString::fromLatin1(c.principal) + version + " - [" + c.lista + "]");
        EXPECT_EQ(declarantes->windowTitle(), c.lista);
        EXPECT_EQ(perceptores->windowTitle(), c.otra);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    rt::setApplicationLanguage("C");
}

// Two activations, as when the user leaves the window and comes back, must give a single notice.
TEST_F(Principal, AvisoDeEntradaUnaVezPorEjecucion)
{
    mdi->Form_Activate();
    mdi->Form_Activate();
    EXPECT_EQ(registro.llamadas, QStringList{"modal F_ESCUDO"});
    EXPECT_TRUE(mdi->booAvisoMostrado());
}

TEST_F(Principal, AyudaYAtencionAConsultas)
{
    QDir().mkpath(programa("_html"));
    // An empty file is enough: the page only has to exist under the name that carries the language
    // letter.
    QFile(programa("_html/Normativa_E.HTML")).open(QIODevice::WriteOnly);
    QUrl abierta;
    // Takes the place of the browser and answers true, as if the page had opened. The hook is
    // static and the lambda refers to a local variable, so it must be removed before the test
    // ends.
    GestAyuda::clsGestorAyuda::fijarNavegador([&](const QUrl& u) {
        abierta = u;
        return true;
    });
    mdi->setStrIdioma("E");
    mdi->mnuAyInd_Click();
    GestAyuda::clsGestorAyuda::fijarNavegador(nullptr);
    EXPECT_EQ(abierta.toLocalFile(), programa("_html/Normativa_E.HTML"));
    mdi->mnuAyCons_Click();
    mdi->MnuPresentador_Click();
    EXPECT_EQ(registro.llamadas, (QStringList{"modal F_ATTCON", "presentador E"}));
    EXPECT_EQ(cajas->count(), 0u);
}

// Walks through the life of the lists: refused without a presenter, opened and reopened, closed
// with the menu restored, and closed by the exit entry.
TEST_F(Principal, ListasYCierre)
{
    // Without a presenter the list does not open.
    mdi->MnuRet_Click(1);
    EXPECT_EQ(cajas->texts(), QStringList{"Debe introducir los datos del presentador."});
    EXPECT_EQ(cajas->last().title, "Orbeldia");
    // After the message the command goes straight to the presenter's screen, so the user can enter
    // what is missing.
    EXPECT_EQ(registro.llamadas, QStringList{"presentador C"});

    presentador();
    // Takes a lock by hand so that the later count of BLOQUEOS shows that opening the list removed
    // it; without this the count would be 0 in any case.
    ASSERT_TRUE(ctx.objGestorRed->booBloquear("DECLARANTE", "12345678Z"));
    mdi->MnuRet_Click(1);
    auto retenedor = rt::newCollection();
    retenedor->add(QStringLiteral("12345678Z"), "NIF");
    mdi->ListaPerceptores(retenedor, rt::newCollection());
    mdi->ListaRetenedores(retenedor, true);  // back from the perceptors, positioned on the declarant
    // The first entry is the presenter's screen from the refused attempt, so the comparison starts
    // at the second one.
    EXPECT_EQ(registro.llamadas.mid(1), (QStringList{"lista retenedores 1,S,C,'',N", "lista perceptores DECLARANTE,PERCEPTOR,C",
                                                     "lista retenedores 1,S,C,'12345678Z',S"}));
    // Each call opened a window of its own; going back to the declarants did not reuse the first
    // list.
    EXPECT_EQ(mdi->area()->subWindowList().size(), 3);
    // Opening the declarant list released this copy's declarant locks.
    auto red = db::Database::open(trabajo("XW03RED.MDB"), false, true);
    EXPECT_EQ(red->openRecordset("SELECT * FROM BLOQUEOS")->recordCount(), 0);
    red->close();

    // While a list is open the main menu offers nothing; its entries come back with the last
    // list gone.
    for (QAction* a : mdi->menuBar()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    mdi->area()->closeAllSubWindows();
    // Gives the window the chance to react to the closed lists before the menu is read.
    QCoreApplication::processEvents();
    for (QAction* a : mdi->menuBar()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // Salir closes the open list first, then goes through the shutdown.
    mdi->show();
    mdi->MnuRet_Click(1);
    ASSERT_EQ(mdi->area()->subWindowList().size(), 1);
    // Index 3 is the exit entry of the same menu whose index 1 opens the declarants.
    mdi->MnuRet_Click(3);
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());
    EXPECT_FALSE(mdi->isVisible());
    // The shutdown releases the network manager and removes this user's file. After this point the
    // context has no manager, so the usual check of the returned state cannot be made here.
    EXPECT_FALSE(ctx.objGestorRed);
    EXPECT_FALSE(QFile::exists(trabajo("_Usuarios/Usuario_0001.TXT")));
    EXPECT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();  // the presenter's, before
}

TEST_F(Principal, CopiaDeSeguridad)
{
    // A plain title makes the caption of the message comparable: the box takes the window's title,
    // which would otherwise carry the version.
    mdi->setWindowTitle("TESVA");
    // The manager sees the write database closed and this copy alone.
    mdi->MnuHacerCopia_Click();
    // The key joins the model and the year, COP_188_2003. The file is registered with an empty
    // first argument, hence the "(," in its entry.
    EXPECT_EQ(registro.llamadas,
              (QStringList{"crear copia", "copia.strIdioma=C", "copia.strClave=COP_188_2003", "copia.strModelo=188",
                           "copia.intEjercicio=2003", "copia.strRuta=" + ctx.strCarpetaTrabajo,
                           "copia.booAgregarFichero(,TESVA_BDE.MDB)", "copia.booSalvar"}));
    EXPECT_EQ(cajas->texts(), QStringList{"Copia realizada en /copias/Copia Seguridad 188 2003.cs"});
    EXPECT_EQ(cajas->last().title, "TESVA");
    comprobarDevuelto();

    cajas->clear();
    // The save would still answer true here, so silence shows that the command looks at the cancel
    // flag first.
    bibliotecas->cancelar = true;
    mdi->MnuHacerCopia_Click();
    EXPECT_EQ(cajas->count(), 0u);
    bibliotecas->cancelar = false;
    bibliotecas->salvarOk = false;
    mdi->MnuHacerCopia_Click();
    EXPECT_EQ(cajas->texts(), QStringList{"No se realizó la copia /copias/Copia Seguridad 188 2003.cs"});
    comprobarDevuelto();
}

// Runs the restore through its outcomes: an older design that is converted, a failure of the
// manager, a failure of the conversion and a cancellation. After the last three the declarant
// ACTUAL must still be there.
TEST_F(Principal, RecuperarCopiaConvierteONoPierdeNada)
{
    const QString bde = trabajo("TESVA_BDE.MDB");
    const QByteArray actuales = conDeclaranteActual();
    // Reads through the program's own connection, so it shows both the contents and that the
    // database was connected again to the file now in place. Item 1 of a row is its first column.
    auto declarantes = [&] {
        rt::Collection filas;
        ctx.objBDEscritura->booRecuperarDatosSQL("SELECT NIF FROM DECLARANTE", filas);
        QStringList out;
        for (const auto& f : filas)
            out << f.as<rt::Collection>()->item(1).toText();
        return out;
    };
    // Looks in the system's temporary folder and for the copies named "_$$" in the working folder;
    // both must be empty once a restore has ended with the data in place.
    auto temporales = [&] {
        return QDir(rt::folders::temp()).entryList(QDir::Files) +
               QDir(ctx.strCarpetaTrabajo).entryList({"_$$*"}, QDir::Files);
    };
    // What the backup manager writes back: a data database of an older design, or one the
    // conversion cannot take (no PERCEPTOR table).
    auto restaurarCon = [&](QString diseño, bool resultado) {
        // The values are captured by copy because the callable runs later, after restaurarCon has
        // returned and its parameters are gone.
        bibliotecas->restaurar = [this, bde, diseño, resultado](bool& cancelado) {
            // Adds a fourth letter for the write database. "estado SSNN" reads exclusive, enabled,
            // not waiting and no write database, which is what allows the next line to replace the
            // file.
            registro(estado() + b(bool(ctx.objBDEscritura->Dtb())));
            crearBD(bde, diseño);
            cancelado = false;
            return resultado;
        };
    };
    restaurarCon(diseñoDatos(1) + "INSERT INTO DECLARANTE VALUES ('COPIA', 2003);\n", true);
    mdi->MnuRecuperarCopia_Click();
    EXPECT_EQ(registro.llamadas, (QStringList{"crear copia", "copia.strIdioma=C", "copia.strClave=COP_188_2003",
                                              "copia.strRuta=" + ctx.strCarpetaTrabajo, "copia.comprobarRestaurado",
                                              "copia.booRestaurar", "estado SSNN"}));
    EXPECT_EQ(cajas->texts(), QStringList{"Copia recuperada."});
    EXPECT_EQ(declarantes(), QStringList{"COPIA"});
    rt::Collection versiones;
    ctx.objBDEscritura->booRecuperarDatosSQL("SELECT MAX(NUMERO) FROM T_VERSION", versiones);
    EXPECT_EQ(versiones.object<rt::Collection>(1)->item(1).toText(), "2");  // carried into the current design
    EXPECT_TRUE(temporales().isEmpty());
    comprobarDevuelto();

    // A restore that fails half-way, and a conversion that fails: the data as they were.
    const std::pair<QString, bool> fallos[] = {
        {"CREATE TABLE MEDIO (X INTEGER)", false},
        {"CREATE TABLE T_VERSION (NUMERO INTEGER);\nINSERT INTO T_VERSION VALUES (1)", true},
    };
    for (const auto& [diseño, resultado] : fallos) {
        // Puts the saved bytes back so that each case starts from the same data; the first would
        // otherwise begin with the COPIA row of the restore above. The connection is closed first
        // because the file under it is replaced.
        ctx.objBDEscritura->CerrarBD();
        crearBD(bde, diseñoDatos(2));
        QFile::remove(bde);
        QFile f(bde);
        f.open(QIODevice::WriteOnly);
        f.write(actuales);
        f.close();
        ctx.objBDEscritura->booConectar(bde, false, false);
        cajas->clear();
        restaurarCon(diseño, resultado);
        mdi->MnuRecuperarCopia_Click();
        EXPECT_EQ(cajas->last().text, "No se recuperó la copia.");
        EXPECT_EQ(declarantes(), QStringList{"ACTUAL"});
        EXPECT_TRUE(temporales().isEmpty());
        comprobarDevuelto();
    }
    // The boxes are cleared in each round, so the first one here belongs to the last case: the
    // conversion reports its own error before the general message appears.
    EXPECT_EQ(cajas->shown()[0].title, "Copia Registro de Tablas");

    cajas->clear();
    // Answers true together with the cancel flag: the cancellation must win, with no message and
    // no change to the data.
    bibliotecas->restaurar = [](bool& cancelado) {
        cancelado = true;
        return true;
    };
    mdi->MnuRecuperarCopia_Click();
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(declarantes(), QStringList{"ACTUAL"});
    comprobarDevuelto();
}

// When the kept copy of the working data cannot be put back, it stays and the user is told
// where; the restore gives its manager the check of what it restores.
TEST_F(Principal, RecuperarCopiaQueNoPuedeReponerLosDatosLosConservaYDiceDonde)
{
    const QString bde = trabajo("TESVA_BDE.MDB");
    const QByteArray actuales = conDeclaranteActual();
    // Goes through both languages in one test, so each round has to leave the database in place
    // and connected for the next.
    for (const char* idioma : {"C", "E"}) {
        mdi->setStrIdioma(idioma);
        cajas->clear();
        // The restore fails half-way and leaves something in the data's place that no file
        // can be renamed over.
        bibliotecas->restaurar = [&](bool& cancelado) {
            // The check refuses what the conversion cannot take and lets a data database through.
            EXPECT_TRUE(bibliotecas->comprobar && bibliotecas->comprobar(programa("TESVA_BDE.MDB")));
            // An empty check would also pass this line; the one before it is what proves that a
            // check was given.
            EXPECT_FALSE(bibliotecas->comprobar && bibliotecas->comprobar(programa("ModImp/_PRN/F_ENT.TXT")));
            QFile::remove(bde);
            // Makes a folder with the data file's own name and something inside it, so a rename
            // onto that path fails.
            QDir().mkpath(bde + "/ocupado");
            cancelado = false;
            return false;
        };
        mdi->MnuRecuperarCopia_Click();
        const QStringList guardadas = QDir(ctx.strCarpetaTrabajo).entryList({"_$$*"}, QDir::Files);
        // Exactly one kept copy, with the original bytes: it is the only place where the user's
        // data still exist at this moment. The ASSERT also protects the index on the next line.
        ASSERT_EQ(guardadas.size(), 1) << idioma;
        const QString copia = ctx.strCarpetaTrabajo + "/" + guardadas[0];
        EXPECT_EQ(contenido(copia), actuales) << idioma;
        const QStringList textos = cajas->texts();
        // Searching a list with a regular expression needs the whole text to match, hence the
        // leading ".*": the message must end with the path. The path is escaped because the "$" in
        // its name would otherwise be read as an anchor.
        const qsizetype donde = textos.indexOf(QRegularExpression(".*" + QRegularExpression::escape(copia)));
        // At least 1, not 0, because the box before it is read below: the general failure message
        // comes first and the place of the copy after it.
        ASSERT_GE(donde, 1) << textos.join(" / ").toStdString();
        EXPECT_TRUE(textos[donde].startsWith(QString(idioma) == "C" ? "No se pudieron reponer" : "Ezin izan dira"));
        EXPECT_EQ(cajas->shown()[std::size_t(donde)].title, "Recuperar Copia");
        EXPECT_EQ(cajas->shown()[std::size_t(donde) - 1].text, ctx.ObtenerMensaje("PAN", 18, idioma));
        // The user puts them back by hand.
        QDir(bde).removeRecursively();
        ASSERT_TRUE(QFile::rename(copia, bde));
        ctx.objBDEscritura->booConectar(bde, false, false);
    }
}

// Four of the six commands need the network database for themselves. The query and the viewer are
// left out, as they run without exclusive access.
TEST_F(Principal, OtraCopiaConectadaRechazaLasOrdenesExclusivas)
{
    presentador();
    // Stands for a second user: as long as this shared connection is open, exclusive access cannot
    // be had.
    auto otra = db::Database::open(trabajo("XW03RED.MDB"), false, false);
    mdi->setWindowTitle("TESVA");
    mdi->MnuHacerCopia_Click();
    mdi->MnuRecuperarCopia_Click();
    mdi->MnuImportacion_Click();
    mdi->mnuImpresion_Click();
    EXPECT_EQ(cajas->texts(), QStringList(4, "Otro usuario está trabajando con los datos."));
    EXPECT_EQ(cajas->last().title, "TESVA");
    // The refusal comes before any library is created.
    EXPECT_TRUE(registro.llamadas.isEmpty());
    otra->close();
    comprobarDevuelto();

    // Without a presenter the import asks for it before anything else, the printed forms after
    // the exclusive access.
    ctx.objBDEscritura->booEjecutarSQL("DELETE FROM PRESENTADOR", true, true);
    otra = db::Database::open(trabajo("XW03RED.MDB"), false, false);
    cajas->clear();
    mdi->MnuImportacion_Click();
    mdi->mnuImpresion_Click();
    EXPECT_EQ(cajas->texts(), (QStringList{"Antes de importar, introduzca el presentador.",
                                           "Otro usuario está trabajando con los datos."}));
    EXPECT_EQ(cajas->shown()[0].title, "Orbeldia");
    EXPECT_EQ(registro.llamadas, QStringList{"presentador C"});
    otra->close();
    cajas->clear();
    registro.llamadas.clear();
    // The same command once the other copy has left: it now gets the exclusive access, finds no
    // presenter, and must give that access back.
    mdi->mnuImpresion_Click();
    EXPECT_EQ(cajas->texts(), QStringList{"Debe introducir los datos del presentador."});
    EXPECT_EQ(cajas->last().title, "TESVA");
    EXPECT_EQ(registro.llamadas, QStringList{"presentador C"});
    comprobarDevuelto();
}

TEST_F(Principal, ImportarYPresentarConLosValoresExactos)
{
    presentador();
    // Logs the state from inside the library's window, the only moment at which the exclusive
    // access and the disabled window can be seen.
    bibliotecas->durante = [this] { registro(estado()); };
    mdi->MnuImportacion_Click();
    const QString bde = trabajo("TESVA_BDE.MDB");
    // The text list is read from the write database, while the library itself is set up from the
    // read-only one in the program folder. The state SNS shows the main window disabled and
    // waiting meanwhile.
    EXPECT_EQ(registro.llamadas,
              (QStringList{"crear clsImportador", "crear importacion", "clsImportador.strIdioma=C",
                           "imp.objAppImportacion=S", "imp.StrFicheroINI=" + entorno.ini(), "imp.strIdioma=C",
                           "imp.booInicializar(" + programa("TESVA_BDL.MDB") + ")",
                           "imp.booAgregarListaSQL(SELECT * FROM LST01," + bde + ",LST_RETENEDORES)",
                           "imp.booAgregarFormato(GAZ2002," + programa("ModImp/_PRN/F_ENT.TXT") +
                               ",Formato del modelo 188,N,)",
                           "imp.MostrarVentana", "estado SNS"}));
    comprobarDevuelto();

    registro.llamadas.clear();
    // Changing the language between the commands shows that the values are taken at each call: the
    // language codes become E and the caption turns to Basque.
    mdi->setStrIdioma("E");
    mdi->mnuImpresion_Click();
    // Here the state is SNN: exclusive and disabled as in the import, but not marked as waiting.
    // Cerrar has to come after the selection screen.
    EXPECT_EQ(registro.llamadas,
              (QStringList{"crear presentacion", "crear ClsPresentacion", "ClsPresentacion.strIdioma=E",
                           "pre.strIdioma=E", "pre.strBD=" + bde, "pre.strCaption=Aitorpenen hautaketa",
                           "pre.strConsulta=LST03", "pre.strFicConfiguracion=" + entorno.ini(), "pre.booExclusivo=N",
                           "pre.objPresentacion=S", "pre.booCargarConfiguracion(" + programa("TESVA_BDL.MDB") + ")",
                           "pre.booMostrarPantallaSeleccion", "estado SNN", "pre.Cerrar"}));
    comprobarDevuelto();
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Principal, ConsultaYVisor)
{
    bibliotecas->durante = [this] {
        registro(estado());
        mdi->close();  // refused while busy
    };
    // The window must be visible from the start, or the later checks that it stayed open would
    // prove nothing.
    mdi->show();
    mdi->Form_Activate();  // the opening notice is behind us
    registro.llamadas.clear();
    // Without declarants the command stops at a message and does not create the query library.
    mdi->mnuConsulta_Click();
    EXPECT_EQ(cajas->texts(), QStringList{"No hay declarantes."});
    EXPECT_EQ(cajas->last().kind, rt::BoxKind::Exclamation);
    EXPECT_TRUE(registro.llamadas.isEmpty());

    ctx.objBDEscritura->booEjecutarSQL("INSERT INTO DECLARANTE VALUES ('12345678Z', 2003)", true, true);
    mdi->mnuConsulta_Click();
    // Three states, one for each poll of the query window, with no exclusive access but the main
    // window disabled and waiting.
    EXPECT_EQ(registro.llamadas,
              (QStringList{"crear consultas", "con.strIdioma=C", "con.booDesarrollo=N",
                           "con.strBDLectura=" + programa("TESVA_BDL.MDB"),
                           "con.strBDEscritura=" + trabajo("TESVA_BDE.MDB"), "con.Show", "estado NNS", "estado NNS",
                           "estado NNS"}));
    // Each of those polls also tried to close the window; it is still visible because the attempts
    // were refused.
    EXPECT_TRUE(mdi->isVisible());
    registro.llamadas.clear();
    mdi->MnuVisor_Click();
    EXPECT_EQ(registro.llamadas,
              (QStringList{"crear visor", "visor.strFicheroConfiguracion=" + entorno.config() + "/Visor.ini",
                           "visor.strIdioma=C", "visor.lngTamaño=5", "visor.strBDL=" + programa("Visor.MDB"),
                           "visor.strFicFormatoEntrada=" + programa("ModImp/_PRN/F_ENT.TXT"),
                           "visor.strMascaraFicDisquete=*.*", "visor.strMascaraFicInternet=*.188", "visor.booInicializar",
                           "visor.Mostrar", "estado NNS"}));
    EXPECT_TRUE(mdi->isVisible());
    comprobarDevuelto();
}

// An error thrown while a library is at work must end in a message at most, with access,
// connections and window given back.
TEST_F(Principal, UnErrorEnLaBibliotecaDejaTodoComoEstaba)
{
    // The presenter and the declarant let the commands pass their own checks; otherwise they would
    // stop before reaching the library.
    presentador();
    ctx.objBDEscritura->booEjecutarSQL("INSERT INTO DECLARANTE VALUES ('12345678Z', 2003)", true, true);
    bibliotecas->durante = [] { rt::throwError(rt::errInvalidCall, "fallo inyectado"); };
    mdi->MnuHacerCopia_Click();
    mdi->MnuImportacion_Click();
    mdi->mnuImpresion_Click();
    mdi->mnuConsulta_Click();
    mdi->MnuVisor_Click();
    // Five commands but four boxes: the viewer's error produces no message, as the captions on the
    // next line show.
    EXPECT_EQ(cajas->texts(), QStringList(4, "fallo inyectado"));
    EXPECT_EQ(cajas->titles(), (QStringList{"Hacer Copia", "Importar Datos", "Menu Impresión/Internet", "Consulta"}));
    // The presentation library is closed even though its selection screen ended with the
    // exception.
    EXPECT_TRUE(registro.llamadas.contains("pre.Cerrar"));
    comprobarDevuelto();
}

TEST_F(Principal, SinBibliotecaLaOrdenLoDiceYDevuelveElAcceso)
{
    // A second window over the same context, built without a library factory; each command has to
    // cope with the null pointer.
    Mdi sola(ctx, nullptr);
    sola.setWindowTitle("TESVA");
    presentador();
    // With the data in place each command gets as far as asking for its library, so the message is
    // about the missing function and not about missing data.
    ctx.objBDEscritura->booEjecutarSQL("INSERT INTO DECLARANTE VALUES ('12345678Z', 2003)", true, true);
    sola.MnuHacerCopia_Click();
    sola.MnuRecuperarCopia_Click();
    sola.MnuImportacion_Click();
    sola.mnuImpresion_Click();
    sola.mnuConsulta_Click();
    sola.MnuVisor_Click();
    // One message for each of the six commands, with the name of the function between the quotes.
    ASSERT_EQ(cajas->count(), 6u);
    for (const QString& t : cajas->texts())
        EXPECT_TRUE(t.startsWith("La función '") && t.endsWith("' no está disponible en esta versión.")) << t.toStdString();
    comprobarDevuelto();
}

} // namespace
