/*
 * Checks how print parameters are defined, loaded, validated and edited. A definitions file must
 * be loaded first; it gives the names, types and defaults by which the ini file is then read. When
 * the ini path is empty the manager opens its window instead, and the tests drive that window
 * through the mostrarVentana hook. Scratch folders keep the files of a test apart, and recorded
 * boxes show which failures are reported to the user.
 */
#include "GesMI_Parametros.h"
#include "GesMI_VentanaParametros.h"
#include "B_Utilidades_Comun.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/TestFolders.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include "runtime/Version.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace GesMI;

namespace {
// Returns the path of a scratch file; the bytes are flushed when the local QFile is destroyed,
// before the caller opens it.
QString write(const rt::testing::ScratchFolders& s, const QString& name, const QByteArray& bytes)
{
    const QString p = s.file(name);
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}

// The fields used below are: S or N for required, type, ini section, ini entry, parameter name,
// and, in the eighth and ninth places, the default and the kind of control. The blank line is
// skipped, so these six lines give five definitions.
const QByteArray kDefiniciones =
    "S|TXT|Parametros|FICHERODATOS|F_DATOS|1||datos.txt|SFC\r\n"
    "   \r\n"
    "N|NUM|Parametros|COPIASINTERESADO|COP_INT|2||1|TXT\r\n"
    "S|NUM|Parametros|COPIASADMINISTRACION|COP_ADM|3||1|TXT\r\n"
    "N|TXT|Parametros|IMPRESORA|IMPRESORA|4||$(PRINTER)|PRI\r\n"
    "N|TXT|Otros|UNIDAD|UNIDAD|5\r\n";

// Stands in for the machine's printers while it is in scope. The sources are shared by the whole
// process, so the destructor must clear them or the next test would see these names. The lambdas
// capture by value because they outlive the constructor's arguments.
struct Printers {
    Printers(QStringList names, QString def)
    {
        Impresoras::fijar([names] { return names; }, [def] { return def; });
    }
    ~Printers() { Impresoras::fijar(nullptr, nullptr); }
};
}

TEST(ParametrosImpresion, LoadsDefinitionsAndValues)
{
    rt::testing::ScratchFolders s;
    rt::ScopedRecordingBoxes boxes;
    Printers printers({"Laser", "Tinta"}, "Tinta");
    clsGestorParametros p;
    ASSERT_TRUE(p.booCargar_FicConfiguracion(write(s, "PAR_ENTRADA.TXT", kDefiniciones)));
    EXPECT_EQ(p.colDefiniciones().count(), 5);
    const QString ini = write(s, "par.ini",
                              "[Parametros]\r\nFICHERODATOS=/tmp/d.txt\r\nCOPIASINTERESADO=\r\n"
                              "COPIASADMINISTRACION=2.5\r\nkdv=s\r\n");
    bool aceptado = false;
    ASSERT_TRUE(p.booCargar_FicParametros(ini, aceptado));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(p.strFicheroParametros, ini);
    EXPECT_EQ(p.strParametro("f_datos"), "/tmp/d.txt");
    EXPECT_EQ(p.strParametro("COP_INT"), "1");      // present but empty: the default
    EXPECT_EQ(p.lngParametro("COP_ADM"), 2);        // halves to even
    EXPECT_EQ(p.strParametro("IMPRESORA"), "Tinta"); // $(PRINTER)
    EXPECT_EQ(p.strParametro("UNIDAD"), "");        // six fields: empty default
    EXPECT_EQ(p.strParametro(" kdv "), "S");
    // Positions count from 1 and leave out the blank line, so 3 is COP_ADM, whose raw text is kept
    // although the numeric read gives 2. A position past the end gives an empty string and no box.
    EXPECT_EQ(p.strParametroCont(3), "2.5");
    EXPECT_EQ(p.strParametroCont(9), "");
    EXPECT_EQ(boxes->count(), 0u);
    // The blanks around kdv were trimmed above, but those around a defined name are not: the
    // lookup fails with a box and an empty result.
    EXPECT_EQ(p.strParametro(" F_DATOS"), "");
    EXPECT_EQ(boxes->last().title, "strParametro");
    // Changes the value held in memory, and the next read finds it whatever the case of the name.
    p.setStrParametro("COP_INT", "7");
    EXPECT_EQ(p.lngParametro("cop_int"), 7);
    QString err;
    EXPECT_TRUE(p.booValidarParametros(err));
    EXPECT_EQ(err, "");
}

// The paths the main program writes reach the print module whole, whatever their letters:
// the data file under a user's folder outside Windows-1252 is found and passes the checks.
TEST(ParametrosImpresion, PathsOfEveryLetterComeFromTheMainProgram)
{
    rt::testing::ScratchFolders s;
    rt::ScopedRecordingBoxes boxes;
    Printers printers({"Laser"}, "Laser");
    clsGestorParametros p;
    ASSERT_TRUE(p.booCargar_FicConfiguracion(write(s, "PAR_ENTRADA.TXT", kDefiniciones)));
    for (const char* usuario : {"Łukasz", "Ελένη"}) {
        const QString carpeta = s.file(QString::fromUtf8(usuario));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString datos = write(s, QString::fromUtf8(usuario) + QStringLiteral("/KDV1.tmp"), "1");
        // Both users share this ini path, so the second round also checks that an entry already
        // there is replaced.
        const QString ini = s.file(QStringLiteral("KDVPAR.tmp"));
        EscribirINIFichero(ini, QStringLiteral("Parametros"), QStringLiteral("FICHERODATOS"), datos);
        EscribirINIFichero(ini, QStringLiteral("Parametros"), QStringLiteral("KDV"), QStringLiteral("S"));
        bool aceptado = false;
        ASSERT_TRUE(p.booCargar_FicParametros(ini, aceptado));
        EXPECT_EQ(p.strParametro(QStringLiteral("F_DATOS")), datos) << usuario;
        QString err;
        EXPECT_TRUE(p.booValidarParametros(err)) << err.toStdString();
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(u'\n').toStdString();
}

TEST(ParametrosImpresion, DefinitionFailures)
{
    rt::testing::ScratchFolders s;
    {
        rt::ScopedRecordingBoxes boxes;
        clsGestorParametros p;
        // The reserved name is recognised after trimming and in either case. The definition before
        // it stays loaded, hence the count of 1.
        EXPECT_FALSE(p.booCargar_FicConfiguracion(write(s, "a.txt", "N|TXT|P|A|A|1\r\nN|TXT|P|K| kdv |2\r\n")));
        EXPECT_EQ(boxes->last().text, "No se puede utilizar KDV como parametro");
        EXPECT_EQ(boxes->last().title, "");
        EXPECT_EQ(p.colDefiniciones().count(), 1);
    }
    {
        rt::ScopedRecordingBoxes boxes;
        clsGestorParametros p;
        // Nombre and NOMBRE are the same key, since names ignore case, so the second one is a
        // duplicate.
        EXPECT_FALSE(p.booCargar_FicConfiguracion(write(s, "b.txt", "N|TXT|P|A|Nombre|1\r\nN|TXT|P|B|NOMBRE|2\r\n")));
        EXPECT_EQ(boxes->last().title, QString::fromUtf8("Cargar Configuración"));
    }
    {
        rt::ScopedRecordingBoxes boxes;
        clsGestorParametros p;
        EXPECT_FALSE(p.BooKdv());
        EXPECT_EQ(boxes->last().text, QString::fromUtf8("No se puede recupera Kdv antes de cargar el fichero de parámetros"));
    }
}

TEST(ParametrosImpresion, ValidationStopsAtTheFirstFailingDefinition)
{
    rt::testing::ScratchFolders s;
    rt::ScopedRecordingBoxes boxes;
    // An empty error means that the definition under test passes and validation moves on to the
    // one after it.
    struct Case {
        const char* def;
        const char* value;  // nullptr: entry missing
        const char* error;
    };
    // A required NUM must be above 0, so 0, -3 and a missing entry give the same error. An
    // optional NUM may be missing but not be text, and the type is matched in either case. An
    // unknown type such as OTRO passes even when required and missing.
    const Case cases[] = {
        {"S|NUM|P|E|X|1||", "0", "Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada 'E' de la sección 'P'"},
        {"S|NUM|P|E|X|1||", "-3", "Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada 'E' de la sección 'P'"},
        {"S|NUM|P|E|X|1||", nullptr, "Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada 'E' de la sección 'P'"},
        {"N|NUM|P|E|X|1||", nullptr, ""},
        {"N|num|P|E|X|1||", "abc", "Error en Fichero de Parámetros. No hay un dato numérico en la entrada 'E' de la sección 'P'"},
        {"S|TXT|P|E|X|1||", nullptr, "Error en Fichero de Parámetros. Se espera un valor en la entrada 'E' de la sección 'P'"},
        {"S|OTRO|P|E|X|1||", nullptr, ""},
    };
    for (const Case& c : cases) {
        clsGestorParametros p;
        // a second failing definition after the first is never reported
        ASSERT_TRUE(p.booCargar_FicConfiguracion(
            write(s, "d.txt", QByteArray(c.def) + "\r\nS|TXT|P|LATER|Y|2||\r\n")));
        // LATER is required and never written to the ini, so validation fails in all cases; the
        // error text tells which definition stopped it.
        QByteArray ini = "[P]\r\n";
        if (c.value)
            ini += QByteArray("E=") + c.value + "\r\n";
        bool aceptado = false;
        ASSERT_TRUE(p.booCargar_FicParametros(write(s, "v.ini", ini), aceptado));
        QString err;
        const bool ok = p.booValidarParametros(err);
        if (*c.error) {
            EXPECT_FALSE(ok) << c.def;
            EXPECT_EQ(err, QString::fromUtf8(c.error)) << c.def;
        } else {
            EXPECT_FALSE(ok);  // the later mandatory TXT fails
            EXPECT_TRUE(err.contains("'LATER'")) << c.def;
        }
    }
}

TEST(VentanaParametros, RowsFromDefinitionsAndAcceptWritesFicPar)
{
    rt::testing::ScratchFolders s;
    rt::ScopedRecordingBoxes boxes;
    Printers printers({"Laser", "Tinta"}, "Laser");
    clsGestorParametros p;
    ASSERT_TRUE(p.booCargar_FicConfiguracion(write(
        s, "def.txt",
        "S|TXT|Parametros|FICHERODATOS|F_DATOS|1||d|TXT\r\nN|TXT|Parametros|FICHEROERRORES|F_ERRORES|2||e|SFC\r\n"
        "N|TXT|Parametros|IMPRESORA|IMPRESORA|3||$(PRINTER)|PRI\r\nN|TXT|Parametros|IDIOMA|IDIOMA|4||C|txt\r\n")));
    bool vista = false;
    // The hook takes the place of the user: it receives the window with its rows already built,
    // and the load carries on with the outcome once the hook returns.
    p.mostrarVentana = [&](frmCargarParametros& w) {
        vista = true;
        const auto& f = w.filas();
        ASSERT_EQ(f.size(), 3u);  // "txt" in small letters gets no row
        // Rows start at 200 twips and are 500 apart: 200, 700, 1200.
        EXPECT_EQ(f[0].topTwips, 200);
        EXPECT_EQ(f[1].topTwips, 700);
        EXPECT_EQ(f[2].topTwips, 1200);
        EXPECT_EQ(f[0].etiqueta->text(), "FICHERODATOS:");
        // Only the SFC row gets a button for choosing a file, and only the PRI row gets a list.
        EXPECT_EQ(f[0].fichero, nullptr);
        ASSERT_NE(f[1].fichero, nullptr);
        EXPECT_EQ(f[1].fichero->text(), "...");
        ASSERT_NE(f[2].lista, nullptr);
        EXPECT_EQ(f[2].lista->count(), 2);
        EXPECT_EQ(w.altoTwips(), 2200);
        EXPECT_EQ(w.topAceptarTwips(), 750);
        EXPECT_EQ(w.topCancelarTwips(), 1200);
        EXPECT_EQ(f[0].texto->text(), "");  // no ~FicPar.ini yet
        f[0].texto->setText("  /datos/d.txt ");
        w.escogerFichero = [] { return QStringLiteral("/datos/err.txt"); };
        // The argument counts rows from 1 while filas() counts from 0, so 2 fills f[1], the errors
        // file.
        w.cmdEscogerFichero_Click(2);
        // A printer that is not installed must still be accepted. Qt takes a text missing from the
        // list only when the combo box is editable.
        f[2].lista->setCurrentText("Ya no existe");
        w.cmdAceptar_Click();
    };
    bool aceptado = false;
    // The empty path is what opens the window; with a path the file is read directly.
    ASSERT_TRUE(p.booCargar_FicParametros("", aceptado));
    EXPECT_TRUE(vista);
    EXPECT_TRUE(aceptado);
    const QString ficPar = rt::folders::join(rt::folders::data(), "~FicPar.ini");
    EXPECT_EQ(p.strFicheroParametros, ficPar);
    // The blanks typed around the path are gone when the entry is read back, although accepting
    // writes them to disk as typed.
    EXPECT_EQ(rt::ini::readString(ficPar, "Parametros", "FICHERODATOS", "", 1024), "/datos/d.txt");
    EXPECT_EQ(p.strParametro("F_ERRORES"), "/datos/err.txt");
    EXPECT_EQ(p.strParametro("IMPRESORA"), "Ya no existe");
    EXPECT_EQ(p.strParametro("IDIOMA"), "C");  // no row: the default

    // A second opening shows the accepted values; Cancel writes nothing.
    p.mostrarVentana = [&](frmCargarParametros& w) {
        EXPECT_EQ(w.filas()[1].texto->text(), "/datos/err.txt");
        EXPECT_EQ(w.filas()[2].lista->currentText(), "Ya no existe");
        w.filas()[1].texto->setText("cambiado");
        w.cmdCancelar_Click();
    };
    // Cancelling is not a failed load: the call returns true with aceptado false, and the edit to
    // "cambiado" is dropped because the values come from the file accepted before.
    ASSERT_TRUE(p.booCargar_FicParametros("", aceptado));
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(p.strParametro("F_ERRORES"), "/datos/err.txt");

    // No parameter file known after the window: the load fails with no box of its own.
    p.mostrarVentana = [&](frmCargarParametros& w) {
        // Emptying the window's path leaves the manager with no file to read, which makes this
        // load fail where the earlier cancel did not.
        w.strFicheroINI.clear();
        w.cmdCancelar_Click();
    };
    // Forgets earlier boxes so that the count below covers this load alone.
    boxes->clear();
    EXPECT_FALSE(p.booCargar_FicParametros("", aceptado));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(VentanaParametros, AcceptKeepsBlanksOnDisk)
{
    rt::testing::ScratchFolders s;
    frmCargarParametros w;
    // Builds by hand the nine fields that a definitions line would give, so the window can be
    // tested without a manager.
    auto def = rt::newCollection();
    for (const char* f : {"N", "TXT", "S", "K", "NOMBRE", "1", "", "", "TXT"})
        def->add(QString(f));
    w.colPlantillaForm.add(def, "NOMBRE");
    ASSERT_TRUE(w.booCrearControles());
    w.filas()[0].texto->setText("  x  ");
    w.cmdAceptar_Click();
    QFile f(w.strFicheroINI);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared directly because reading the entry through the ini functions would
    // trim the blanks under test.
    EXPECT_EQ(f.readAll(), QByteArray("[S]\r\nK=  x  \r\n"));
    // The window's own collection keeps the blanks too, and its key is found in small letters.
    EXPECT_EQ(w.colValores.item("nombre").asString(), "  x  ");
}

TEST(VentanaParametros, ShotOfTheShippedDefinitions)
{
    rt::testing::ScratchFolders s;
    Printers printers({"Laser", "Tinta"}, "Laser");
    clsGestorParametros p;
    ASSERT_TRUE(p.booCargar_FicConfiguracion(QStringLiteral(TESVA_SOURCE_DIR "/data/ModImp/_PRN/PAR_ENTRADA.TXT")));
    p.mostrarVentana = [&](frmCargarParametros& w) {
        w.show();
        const QImage shot = w.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save("frmCargarParametros.png");
        // The helper returns the controls that do not show whole, so an empty list is the passing
        // result.
        EXPECT_EQ(rt::testing::controlesCortados(w), QStringList());
        w.cmdCancelar_Click();
    };
    // Starts as true so that the check below proves that cancelling sets it to false.
    bool aceptado = true;
    ASSERT_TRUE(p.booCargar_FicParametros("", aceptado));
    EXPECT_FALSE(aceptado);
}
