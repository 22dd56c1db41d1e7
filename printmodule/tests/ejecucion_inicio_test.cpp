// The start-up of a run: every step that fails ends it before any record is read, without
// refreshing the copies of the exchange files; the error file is left alone before the error
// layout is loaded and holds the grave record alone after; a good start-up refreshes the
// copies; the draft watermark comes with a revision above 0.
#include "Ejecucion.h"

#include "ClsProcesadorImpresion.h"
#include "GesMI_Parametros.h"
#include "GesMI_VentanaParametros.h"
#include "PrincipalFicheros.h"

#include "runtime/MessageBox.h"
#include "testing/FileModes.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace pmrun;

namespace {

// Planted in the error file before a run and compared byte for byte afterwards, so an untouched
// file can be told from a rewritten one.
const QByteArray kPrevio = "contenido que dejo el programa principal\r\n";

// State of the error file after a failed start-up: still kPrevio, gone, or equal to the expected
// text of inicio_fallido.TXT. Which one applies depends on how far the start-up got.
enum class Errores { Intacto, Borrado, SoloGrave };

// One way to make the start-up fail. nombre becomes part of the test's name, so it must be unique
// and made of letters, digits and underscores; provocar damages an Entorno that is otherwise ready
// to run.
struct Fallo {
    const char* nombre;
    std::function<void(Entorno&)> provocar;
    Errores errores;
};

// The result of the removal is not looked at: with a misspelt name nothing would be missing, the
// run would start, and the case would fail on its expectation that ejecutar returns false.
void quitar(Entorno& e, const char* nombre)
{
    QFile::remove(e.carpetaPrograma() + QStringLiteral("/_PRN/") + QString::fromLatin1(nombre));
}

// The rows follow the state of the error file: untouched up to the XML layout, gone when the error
// layout itself is missing, since no record can be laid out without it, and holding the grave
// record for what is loaded later.
const Fallo kFallos[] = {
    {"configuracion", [](Entorno& e) { quitar(e, "PAR_ENTRADA.TXT"); }, Errores::Intacto},
    {"ventana_cancelada",
     [](Entorno& e) {
         // Without the argument the run asks for its parameters in the window. The replaced
         // mostrarVentana returns at once without accepting anything, which has to count as a
         // cancel.
         e.booSinArgumento = true;
         e.antes = [](clsMain& m) { m.parametros().mostrarVentana = [](GesMI::frmCargarParametros&) {}; };
     },
     Errores::Intacto},
    {"objetos", [](Entorno& e) { quitar(e, "OBJ_PRO.TXT"); }, Errores::Intacto},
    {"formatos", [](Entorno& e) { quitar(e, "F_ENT.TXT"); }, Errores::Intacto},
    {"formatos_pdf", [](Entorno& e) { quitar(e, "F_PDF.TXT"); }, Errores::Intacto},
    {"formato_xml", [](Entorno& e) { quitar(e, "F_XML.TXT"); }, Errores::Intacto},
    {"formato_errores", [](Entorno& e) { quitar(e, "F_LOG.TXT"); }, Errores::Borrado},
    {"impresos", [](Entorno& e) { quitar(e, "DEF_IMP.TXT"); }, Errores::SoloGrave},
    {"provincias", [](Entorno& e) { quitar(e, "PROVINCIAS.TXT"); }, Errores::SoloGrave},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fallo.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const Fallo& p_Fallo, std::ostream* p_Salida)
{
    *p_Salida << p_Fallo.nombre;
}

class InicioFallido : public ::testing::TestWithParam<Fallo> {};

TEST_P(InicioFallido, EndsWithoutReadingOrCopying)
{
    // Declared before the Entorno, so message boxes are still being recorded while the Entorno is
    // destroyed.
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    // The one data line is no valid record. The exact comparisons of the error file below leave no
    // room for an error about it, so they would show that it had been read.
    e.escribirDatos({QStringLiteral("ESTO NO ES UN REGISTRO")});
    {
        // The inner block closes the file, and so flushes it, before the run looks at it.
        QFile f(e.ficheroErrores());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kPrevio);
    }
    GetParam().provocar(e);
    EXPECT_FALSE(e.ejecutar());
    EXPECT_FALSE(e.booCompletada);
    EXPECT_EQ(e.progreso.mostrado, 0);
    // A new Entorno starts without these copies, so finding one means that the failed start-up
    // wrote it.
    for (const char* copia : {"KDVPAR.TXT", "KDVDAT.TXT", "KDVERR.TXT"})
        EXPECT_FALSE(QFile::exists(e.carpetaDatos() + u'/' + QString::fromLatin1(copia))) << copia;
    switch (GetParam().errores) {
    case Errores::Intacto: EXPECT_EQ(e.leer(e.ficheroErrores()), kPrevio); break;
    case Errores::Borrado: EXPECT_FALSE(QFile::exists(e.ficheroErrores())); break;
    case Errores::SoloGrave:
        EXPECT_EQ(e.leer(e.ficheroErrores()), esperado(QStringLiteral("inicio_fallido.TXT"), {}));
        break;
    }
}

// The row's name replaces the default numeric suffix, so a failure tells which step was broken.
INSTANTIATE_TEST_SUITE_P(Pasos, InicioFallido, ::testing::ValuesIn(kFallos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The expected text is the same as for the failures with the message table in place, so the grave
// record must not take its wording from MENSAJES.TXT.
TEST(Inicio, WithoutMessagesTheGraveRecordKeepsItsOwnText)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    quitar(e, "MENSAJES.TXT");
    EXPECT_FALSE(e.ejecutar());
    EXPECT_EQ(e.leer(e.ficheroErrores()), esperado(QStringLiteral("inicio_fallido.TXT"), {}));
}

TEST(Inicio, InvalidParametersShowFicheroIni)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    // Both files must be in place before ejecutar, which reads them. FICHERODATOS is left empty
    // here and has no default in the definition written next, so it is the value that fails.
    e.escribirParametros({{"FICHERODATOS", ""}, {"IDIOMA", ""}});
    // An empty value takes the definition's default; a mandatory one without default fails.
    e.escribirDefinicion(QStringLiteral("PAR_ENTRADA.TXT"),
                         {QStringLiteral("S|TXT|Parametros|FICHERODATOS|F_DATOS|1|||SFC"),
                          QStringLiteral("S|TXT|Parametros|FICHEROERRORES|F_ERRORES|2|||SFC")});
    EXPECT_FALSE(e.ejecutar());
    // Fatal on purpose: last() below needs a recorded box.
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, QStringLiteral("Fichero INI"));
    EXPECT_EQ(cajas->last().kind, rt::BoxKind::Exclamation);
    EXPECT_FALSE(cajas->last().text.isEmpty());
}

TEST(Inicio, AGoodStartRefreshesTheCopiesAndDropsTheOldErrorFile)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    // The summary "8" has to agree with the perceptor or the run would report errors: one positive
    // perceptor with a base of 100000 cents, that is 1000.00.
    e.escribirDatos({declarante1(), declarante8(1, "100000", "15000"), perceptor()});
    {
        QFile f(e.ficheroErrores());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kPrevio);
    }
    EXPECT_TRUE(e.ejecutar());
    EXPECT_TRUE(e.booCompletada);
    // The new error file may have content of its own, so the check is that the old text has gone,
    // not that the file is empty.
    EXPECT_FALSE(e.leer(e.ficheroErrores()).contains(kPrevio));
    EXPECT_EQ(e.leer(e.carpetaDatos() + QStringLiteral("/KDVPAR.TXT")), e.leer(e.ficheroParametros()));
    EXPECT_EQ(e.leer(e.carpetaDatos() + QStringLiteral("/KDVDAT.TXT")), e.leer(e.ficheroDatos()));
    // Equality after the run means that this copy holds the final state of the error file, so it
    // has to be taken after the last write to it.
    EXPECT_EQ(e.leer(e.carpetaDatos() + QStringLiteral("/KDVERR.TXT")), e.leer(e.ficheroErrores()));
    EXPECT_EQ(e.progreso.strTitulo, QStringLiteral("Orbeldia"));
    EXPECT_EQ(e.progreso.strPregunta, QStringLiteral("¿Está seguro de que desea cancelar el proceso?"));
    EXPECT_TRUE(cajas->texts().isEmpty()) << cajas->texts().join(u'\n').toStdString();
}

// The error file and the copies beside the program keep the bits of the files they replace;
// a new copy takes the umask's.
TEST(Inicio, ReplacedFilesKeepTheirMode)
{
    rt::ScopedRecordingBoxes cajas;
    // Fixes the mode of newly created files: 0666 without the bits of 002 gives the 0664 expected
    // for KDVPAR.TXT.
    rt::testing::ScopedUmask mascara(002);
    Entorno e;
    e.escribirDatos({declarante1(), declarante8(1, "100000", "15000"), perceptor()});
    {
        QFile f(e.ficheroErrores());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kPrevio);
        QDir().mkpath(e.carpetaDatos());
        QFile k(e.carpetaDatos() + QStringLiteral("/KDVERR.TXT"));
        ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // 0660 and 0640 both differ from the 0664 of a new file, so a replacement that lost the old
    // mode would be noticed.
    rt::testing::setMode(e.ficheroErrores(), 0660);
    rt::testing::setMode(e.carpetaDatos() + QStringLiteral("/KDVERR.TXT"), 0640);
    // Makes sure that this copy is created by the run and not replaced.
    QFile::remove(e.carpetaDatos() + QStringLiteral("/KDVPAR.TXT"));
    EXPECT_TRUE(e.ejecutar());
    ASSERT_TRUE(QFile::exists(e.ficheroErrores()));
    EXPECT_EQ(rt::testing::modeOf(e.ficheroErrores()), 0660);
    EXPECT_EQ(rt::testing::modeOf(e.carpetaDatos() + QStringLiteral("/KDVERR.TXT")), 0640);
    EXPECT_EQ(rt::testing::modeOf(e.carpetaDatos() + QStringLiteral("/KDVPAR.TXT")), 0664);
}

// The boxes of a run speak the language its parameters name.
TEST(Inicio, TheBoxesSpeakTheLanguageOfTheParameters)
{
    for (const char* idioma : {"E", "C"}) {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"IDIOMA", idioma}});
        e.escribirDatos({declarante1(), declarante8(1, "100000", "15000"), perceptor()});
        // Starts from the other language, "C" for a run in "E" and the reverse, so the check
        // passes only if the run sets it from its parameters.
        rt::setApplicationLanguage(QString(idioma) == "E" ? "C" : "E");
        e.ejecutar();
        EXPECT_EQ(rt::applicationLanguage(), idioma);
    }
}

TEST(Inicio, DraftWatermarkOnlyWithARevision)
{
    Entorno e;
    for (int revision : {0, 1, 7}) {
        e.version.intRevision = revision;
        // The path is set by constructing the driver, with no run needed, so the revision has to
        // be changed before this line. Revision 1 tests the boundary next to 0.
        clsMain driver(e.configuracion(e.ficheroParametros()));
        if (revision == 0)
            EXPECT_TRUE(driver.procesadorImpresion().strBorradorWMF.isEmpty());
        else
            EXPECT_EQ(driver.procesadorImpresion().strBorradorWMF, e.carpetaPrograma() + QStringLiteral("/_WMF/XWBORRAD.BMP"));
    }
}

} // namespace

namespace {

TEST(Inicio, FileProcedures)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    const QString origen = e.carpetas.file(QStringLiteral("origen.txt"));
    const QString destino = e.carpetas.file(QStringLiteral("destino.txt"));
    const QString vacio = e.carpetas.file(QStringLiteral("vacio.txt"));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving it
    // with no bytes.
    QFile(vacio).open(QIODevice::WriteOnly);
    // An empty source counts as success but must not create the destination; a missing source is a
    // failure.
    EXPECT_TRUE(Principal::AgregarFichero(vacio, destino));
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_FALSE(Principal::AgregarFichero(e.carpetas.file(QStringLiteral("no_existe.txt")), destino));

    ASSERT_TRUE(Principal::AgregarRegistro(origen, QStringLiteral("uno")));
    ASSERT_TRUE(Principal::AgregarRegistro(origen, QStringLiteral("dos ñ")));
    EXPECT_TRUE(Principal::AgregarFichero(origen, destino));
    EXPECT_TRUE(Principal::AgregarFichero(origen, destino));
    // AgregarRegistro ends each record with CR LF and writes ñ as the single byte F1, not as the
    // two bytes of UTF-8. The second append adds to the first.
    EXPECT_EQ(e.leer(destino), QByteArray("uno\r\ndos \xF1\r\nuno\r\ndos \xF1\r\n"));

    // A copy replaces where an append adds: the four lines of destino become the two of origen.
    EXPECT_TRUE(Principal::booCopiarFichero(origen, destino));
    EXPECT_EQ(e.leer(destino), e.leer(origen));
    EXPECT_FALSE(Principal::booCopiarFichero(e.carpetas.file(QStringLiteral("no_existe.txt")), destino));
    // The missing sources above were reported by the return value alone; the failed write below
    // also raises a box.
    EXPECT_TRUE(cajas->texts().isEmpty());

    EXPECT_FALSE(Principal::AgregarRegistro(e.carpetas.file(QStringLiteral("no/hay/carpeta.txt")), QStringLiteral("x")));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, QStringLiteral("Agregar Registro "));
}

// A file appended goes in as its lines, each ended by CR LF, whatever line ends it had.
TEST(Inicio, AppendedFileGoesInAsItsLines)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    struct Caso {
        QByteArray origen;
        QByteArray anexado;
    };
    const Caso casos[] = {
        {"uno\r\ndos\r\n", "uno\r\ndos\r\n"},
        {"uno\r\ndos", "uno\r\ndos\r\n"},            // the last line without its end
        {"uno\rdos\r\n", "uno\r\ndos\r\n"},          // a CR alone ends a line
        {"uno\ndos\r\n", "uno\ndos\r\n"},            // a LF alone does not
        {"\r\n\r\nuno\r\n", "\r\n\r\nuno\r\n"},  // empty lines stay
        {"a\x81\r\n", "a\x81\r\n"},                  // a byte the code page leaves undefined
    };
    for (const Caso& c : casos) {
        const QString origen = e.carpetas.file(QStringLiteral("origen.txt"));
        const QString destino = e.carpetas.file(QStringLiteral("destino.txt"));
        // AgregarFichero appends, so the result of the previous case would otherwise stay in front
        // of this one.
        QFile::remove(destino);
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.origen);
        // f lives until the end of the iteration; without an explicit close its buffered bytes
        // might not be on disk when AgregarFichero reads them.
        f.close();
        EXPECT_TRUE(Principal::AgregarFichero(origen, destino));
        EXPECT_EQ(e.leer(destino), c.anexado) << c.origen.toStdString();
    }
    EXPECT_TRUE(cajas->texts().isEmpty());
}

} // namespace
