// Start-up and shutdown of the main program over a program folder of the tests' own.
#include "Entorno.h"
#include "TESVA_MAIN.h"
#include "clsGestorRed.h"

#include "clsInterfazAlmacDAO36.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Tests that expect a refused start look for this text, whole, in the last box shown, after any
// box that gives the cause.
const QString kFinal = "No se pudo iniciar correctamente la carga de la aplicación 'Retenciones e ingresos a cuenta-2003'.";

// Kept in the order the start reports its steps. Tests of a failed start compare with the first n
// entries, the failing step included: mid(0, 3) means it got as far as opening the database for
// writing and stopped there.
const QStringList kProgresos = {
    "Abriendo el Interfaz de Red ...",     "Abriendo base de datos de lectura",  "Abriendo base de datos de escritura",
    "Cargando el gestor de mensajes",      "Cargando el gestor de pantallas",    "Cargando el gestor de objetos",
    "Cargando el gestor de validaciones",  "Cargando el gestor de conexiones SQL", "Cargando el gestor de ficheros",
};

// Member order matters: entorno is built first and destroyed last, so the folders outlive ctx.
// Each test gets its own set, so no boxes or questions carry over.
class Inicio : public ::testing::Test {
protected:
    // The number is padded with zeros to four digits: slot(1) ends in
    // "/_Usuarios/Usuario_0001.TXT".
    QString slot(int n) const { return entorno.datos() + QStringLiteral("/_Usuarios/Usuario_%1.TXT").arg(n, 4, 10, QChar('0')); }
    // Runs the start itself, so pass an object that has not been started and call it before any
    // box is recorded. `propios` holds the texts expected before the final one; with {} the final
    // message must be the only box.
    void esperarFallo(ArranqueSinVentana& a, const QStringList& propios)
    {
        EXPECT_FALSE(a.Main());
        EXPECT_FALSE(a.ventanaMostrada);
        QStringList esperados = propios;
        esperados << kFinal;
        // The whole list is compared, so an extra, missing or reordered box fails too.
        EXPECT_EQ(cajas->texts(), esperados);
        EXPECT_EQ(cajas->last().kind, rt::BoxKind::Critical);
        EXPECT_EQ(cajas->last().title, "Orbeldia");
        // Everything created is released again, the user slot included.
        EXPECT_FALSE(ctx.objGestorRed || ctx.objBDLectura || ctx.objBDEscritura || ctx.objGestorMensajes ||
                     ctx.objGestorPantallas || ctx.objGestorObjetos || ctx.colListas || ctx.objGesVal188 ||
                     ctx.objGestorConexSQL || ctx.objProcesadorFicheros);
        EXPECT_FALSE(QFile::exists(slot(1)));
    }
    Entorno entorno;
    SoloLocal dialogos;
    TESVA_MAIN ctx;
    rt::ScopedRecordingBoxes cajas;
};

TEST_F(Inicio, PrimeraEjecucionLlegaALaVentanaPrincipal)
{
    ArranqueSinVentana a(ctx, dialogos);
    // Has to be an ASSERT: the checks below go through ctx.colListas, which is null after a failed
    // start.
    ASSERT_TRUE(a.Main()) << cajas->texts().join("\n").toStdString();
    EXPECT_TRUE(a.ventanaMostrada);
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(a.progresos(), kProgresos);
    EXPECT_EQ(dialogos.preguntas, 1);
    EXPECT_EQ(a.strIdioma(), "C");
    EXPECT_EQ(entorno.leerINI("Instalacion", "PrimeraVez"), "N");
    EXPECT_EQ(ctx.strCarpetaTrabajo, entorno.datos());
    // The working data, the template and the user slot are in the data folder.
    EXPECT_TRUE(QFile::exists(entorno.datos() + "/TESVA_BDE.MDB"));
    EXPECT_EQ(contenido(entorno.datos() + "/BDV.mdb"), contenido(entorno.programa() + "/TESVA_BDE.MDB"));
    EXPECT_TRUE(QFile::exists(slot(1)));
    EXPECT_EQ(ctx.colListas->count(), 13);
    EXPECT_TRUE(ctx.colListas->object<rt::Collection>("PROVINCIAS")->contains("K_48"));
    EXPECT_TRUE(ctx.colListas->object<rt::Collection>("PAISES")->contains("K_11"));  // numeric codes
    // Released by hand because the next line must see the slot file gone while the folder still
    // exists.
    ctx.LiberarObjetosGlobales();
    EXPECT_FALSE(QFile::exists(slot(1)));
}

// With the installation already in place no question is asked, and the INI file must come out byte
// for byte the same.
TEST_F(Inicio, SegundaEjecucionEnEuskeraNoEscribeNada)
{
    entorno.instalarLocal();
    entorno.escribirINI("Opciones", "Idioma", "E");
    // Read after the language is written, so the test's own change does not count as one made by
    // the start.
    const QByteArray ini = contenido(entorno.ini());
    ArranqueSinVentana a(ctx, dialogos);
    ASSERT_TRUE(a.Main()) << cajas->texts().join("\n").toStdString();
    EXPECT_EQ(a.strIdioma(), "E");
    EXPECT_EQ(rt::applicationLanguage(), "E");  // the boxes' buttons speak Basque from the start
    // This setting belongs to the process, not to the fixture; without putting it back, later
    // tests would run with Basque buttons.
    rt::setApplicationLanguage("C");
    EXPECT_EQ(dialogos.preguntas, 0);
    EXPECT_EQ(contenido(entorno.ini()), ini);
}

// After the first run a data database that went missing is not made again from the shipped
// empty one: its opening fails and the user is told.
TEST_F(Inicio, SinBaseDeDatosDespuesDeLaPrimeraEjecucionNoArranca)
{
    entorno.instalarLocal();
    QFile::remove(entorno.datos() + "/TESVA_BDE.MDB");
    ArranqueSinVentana a(ctx, dialogos);
    EXPECT_FALSE(a.Main());
    EXPECT_FALSE(a.ventanaMostrada);
    EXPECT_FALSE(QFile::exists(entorno.datos() + "/TESVA_BDE.MDB"));
    // Stops here on a different count, since shown()[0] below needs at least one box.
    ASSERT_EQ(cajas->count(), 2u) << cajas->texts().join("\n").toStdString();
    EXPECT_TRUE(cajas->shown()[0].text.contains(entorno.datos() + "/TESVA_BDE.MDB"))
        << cajas->shown()[0].text.toStdString();
    EXPECT_EQ(cajas->last().text, kFinal);
    EXPECT_EQ(a.progresos(), kProgresos.mid(0, 3));
}

// Two starts share one ctx. With design 1 in the program folder, the data folder receives a
// template equal to the shipped empty database; with design 2, none is put there.
TEST_F(Inicio, PlantillaAntiguaSeRenuevaEnLaCarpetaDeDatosYUnaActualSeDeja)
{
    entorno.instalarLocal();
    crearBD(entorno.programa() + "/BDV.mdb", diseñoDatos(1));
    {
        ArranqueSinVentana a(ctx, dialogos);
        ASSERT_TRUE(a.Main());
    }
    EXPECT_EQ(contenido(entorno.datos() + "/BDV.mdb"), contenido(entorno.programa() + "/TESVA_BDE.MDB"));
    // Lets go of what the first start opened before its template is deleted and the same ctx is
    // started again.
    ctx.LiberarObjetosGlobales();
    // Without this removal the template left by the first start would make the last check fail.
    QFile::remove(entorno.datos() + "/BDV.mdb");
    crearBD(entorno.programa() + "/BDV.mdb", diseñoDatos(2));
    ArranqueSinVentana b(ctx, dialogos);
    ASSERT_TRUE(b.Main());
    EXPECT_FALSE(QFile::exists(entorno.datos() + "/BDV.mdb"));
}

// A manager that fails to load.
class ObjetosQueFallan : public ArranqueSinVentana {
public:
    using ArranqueSinVentana::ArranqueSinVentana;

protected:
    bool booCargarObjetos() override
    {
        // The override replaces the whole step, so it reports the progress text itself; that makes
        // the failing step the sixth entry checked below.
        progreso("Cargando el gestor de objetos");
        return false;
    }
};

TEST_F(Inicio, UnGestorQueFallaDaElMensajeFinalYLoLibera)
{
    ObjetosQueFallan a(ctx, dialogos);
    esperarFallo(a, {});
    EXPECT_EQ(a.progresos(), kProgresos.mid(0, 6));
    // A first run that fails leaves the mark unwritten; the successful one above leaves "N".
    EXPECT_EQ(entorno.leerINI("Instalacion", "PrimeraVez"), "<ninguno>");
}

TEST_F(Inicio, SinFicheroDeFormatos)
{
    entorno.instalarLocal();
    QFile::remove(entorno.programa() + "/ModImp/_PRN/F_ENT.TXT");
    // Marks the installed folder as a first run again, so the last check can show that a failed
    // start does not turn "S" into "N".
    entorno.escribirINI("Instalacion", "PrimeraVez", "S");
    ArranqueSinVentana a(ctx, dialogos);
    EXPECT_FALSE(a.Main());
    ASSERT_EQ(cajas->count(), 2u);
    EXPECT_EQ(cajas->last().text, kFinal);
    EXPECT_EQ(entorno.leerINI("Instalacion", "PrimeraVez"), "S");
}

TEST_F(Inicio, BaseDeEscrituraSinUnaColumnaDeLasConexiones)
{
    entorno.instalarLocal();
    // The replaced text must match the design's statement exactly. Otherwise nothing is replaced,
    // the column stays and the start does not fail as expected.
    crearBD(entorno.datos() + "/TESVA_BDE.MDB",
            diseñoDatos().replace("CREATE TABLE PRESENTADOR (NIF TEXT PRIMARY KEY, NOMBRE TEXT)",
                                  "CREATE TABLE PRESENTADOR (NIF TEXT PRIMARY KEY)"));
    ArranqueSinVentana a(ctx, dialogos);
    esperarFallo(a, {"No existe el campo '[NOMBRE]' en la Tabla '[PRESENTADOR]' de la base de datos."});
    EXPECT_EQ(cajas->shown()[0].title, "Comprobación del diseño de la Base de Datos");
}

TEST_F(Inicio, OtraCopiaConLaBaseDeRedEnExclusiva)
{
    entorno.instalarLocal();
    // The handle must stay in a named variable: a temporary would be closed at the end of this
    // line, before the start tries the file.
    auto exclusiva = db::Database::open(entorno.datos() + "/XW03RED.MDB", true, false);
    ArranqueSinVentana a(ctx, dialogos);
    esperarFallo(a, {"El programa está bloqueado por otro usuario."});
    EXPECT_EQ(cajas->shown()[0].title, "Orbeldia");
    EXPECT_EQ(a.progresos(), kProgresos.mid(0, 1));
}

// A network database that went missing after the first run is told as a missing file, named,
// not as a lock held by another copy.
TEST_F(Inicio, SinBaseDeRedDespuesDeLaPrimeraEjecucionLaNombra)
{
    entorno.instalarLocal();
    const QString red = entorno.datos() + "/XW03RED.MDB";
    ASSERT_TRUE(QFile::remove(red));
    ArranqueSinVentana a(ctx, dialogos);
    EXPECT_FALSE(a.Main());
    ASSERT_EQ(cajas->count(), 2u) << cajas->texts().join("\n").toStdString();
    EXPECT_TRUE(cajas->shown()[0].text.contains(red)) << cajas->shown()[0].text.toStdString();
    EXPECT_FALSE(cajas->shown()[0].text.contains("bloqueado")) << cajas->shown()[0].text.toStdString();
    EXPECT_EQ(cajas->last().text, kFinal);
    EXPECT_FALSE(QFile::exists(red));
    // It stops at the same step as with a locked database, so only the box text tells the two
    // cases apart.
    EXPECT_EQ(a.progresos(), kProgresos.mid(0, 1));
}


// A data or network database that is empty or no database is refused at start-up as a file of
// unrecognised format, named, and left byte for byte as it was: neither is made anew, and the
// network one is not taken for a lock of another copy.
TEST(InicioConBaseDanada, SeRechazaNombrandolaYNoSeToca)
{
    struct Caso {
        const char* fichero;
        QByteArray contenido;
    };
    const Caso casos[] = {
        {"TESVA_BDE.MDB", QByteArray()},
        {"TESVA_BDE.MDB", "no es una base de datos\r\n"},
        {"XW03RED.MDB", QByteArray()},
        {"XW03RED.MDB", "no es una base de datos\r\n"},
    };
    // Folders, context and boxes are made anew for each case, so one damaged file cannot affect
    // the next. A failed ASSERT leaves the whole test, skipping the remaining cases.
    for (const Caso& c : casos) {
        Entorno entorno;
        SoloLocal dialogos;
        TESVA_MAIN ctx;
        rt::ScopedRecordingBoxes cajas;
        entorno.instalarLocal();
        const QString ruta = entorno.datos() + "/" + c.fichero;
        {
            // The inner block closes the file, so the bytes are on disk before the start reads it.
            // For the empty cases Truncate does all the work, as the write adds nothing.
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.contenido);
        }
        ArranqueSinVentana a(ctx, dialogos);
        EXPECT_FALSE(a.Main());
        ASSERT_EQ(cajas->count(), 2u) << cajas->texts().join("\n").toStdString();
        const QString texto = cajas->shown()[0].text;
        EXPECT_TRUE(texto.startsWith("Formato de base de datos no reconocido")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(ruta)) << texto.toStdString();
        EXPECT_EQ(cajas->last().text, kFinal);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray despues = f.readAll();
        // Compared inside EXPECT_TRUE so that a failure prints the file's size rather than its
        // bytes.
        EXPECT_TRUE(despues == c.contenido) << c.fichero << " now holds " << despues.size() << " bytes";
    }
}
// An installation that cannot be completed.
class SinRespuesta : public IDialogosInstalacion {
public:
    // The exception must not escape from Main: the test expects false and a box titled "Completar
    // Instalacion" instead.
    bool booPreguntarRed() override { throw std::runtime_error("sin pantalla"); }
    std::optional<QString> strPreguntarCarpeta() override { return std::nullopt; }
};

TEST_F(Inicio, InstalacionFallidaNoMuestraLaVentanaDeInicio)
{
    SinRespuesta malos;
    ArranqueSinVentana a(ctx, malos);
    EXPECT_FALSE(a.Main());
    // The installation comes before the first progress text, so its failure leaves the list empty.
    EXPECT_TRUE(a.progresos().isEmpty());
    EXPECT_EQ(cajas->count(), 2u);
    EXPECT_EQ(cajas->shown()[0].title, "Completar Instalacion");
    EXPECT_EQ(cajas->last().text, kFinal);
    EXPECT_EQ(entorno.leerINI("Instalacion", "PrimeraVez"), "<ninguno>");
}

} // namespace
