// The data database conversion: version test and rebuild into a copy of the template.
#include "ClsConversionBD.h"
#include "Entorno.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"
#include "testing/FileModes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// The order counts: the tables are registered in it, and the trigger test expects them to be
// filled in the same order.
const char* kTablas[] = {"PERSONAS", "PRESENTADOR", "DECLARANTE", "PERCEPTOR"};

// Every test gets its own scratch folders, a template of version 2 and a recorder in place of the
// message boxes, so "no error shown" can be checked as a count of 0.
class Conversion : public ::testing::Test {
protected:
    Conversion()
    {
        plantilla = ruta("BDV.mdb");
        crearBD(plantilla, diseñoDatos(2));
    }
    QString ruta(const QString& nombre) const { return entorno.datos() + u'/' + nombre; }
    ClsConversionBD conversion(bool conTablas = true)
    {
        ClsConversionBD c;
        // T_VERSION is registered apart from the tables whose rows are carried: after a rebuild it
        // holds the template's numbers, not those of the source.
        c.AgregarTablasNuevas("T_VERSION");
        if (conTablas)
            for (const char* t : kTablas)
                c.AgregarTablas(QLatin1String(t));
        c.StrBDVacia = plantilla;
        return c;
    }
    // A data database of an older design holding one row in each table.
    QString fuenteAntigua(const QString& nombre = "ORIGEN.MDB", int version = 1)
    {
        const QString r = ruta(nombre);
        crearBD(r, diseñoDatos(version) +
                       "INSERT INTO PERSONAS VALUES ('11111111H', 'GARCÍA PÉREZ');\n"
                       "INSERT INTO PRESENTADOR VALUES ('B12345674', 'ASESORÍA');\n"
                       "INSERT INTO DECLARANTE VALUES ('11111111H', 2003);\n"
                       "INSERT INTO PERCEPTOR VALUES ('11111111H', '22222222J', 0, 1, 1250.5);\n");
        return r;
    }
    // Gives one string per row with its values joined by "|", so a row ('1', 'A') reads "1|A".
    // Rows count from 0 here.
    QStringList valores(const QString& bd, const QString& sql)
    {
        auto db = db::Database::open(bd, false, true);
        auto rs = db->openRecordset(sql);
        QStringList out;
        for (int i = 0; i < rs->recordCount(); ++i) {
            QStringList fila;
            for (const auto& v : rs->row(i))
                fila << v.toText();
            out << fila.join('|');
        }
        return out;
    }
    // Every file in the temporary folder counts, whatever its name, so a test that calls this must
    // keep its own files elsewhere. In the data folder only names starting with "_$$" do.
    QStringList temporales() const
    {
        return QDir(rt::folders::temp()).entryList(QDir::Files) +
               QDir(entorno.datos()).entryList({"_$$*"}, QDir::Files);
    }

    // Declared before plantilla and built before the constructor's body, which already needs the
    // data folder through ruta. The shipped databases are not needed, hence false.
    Entorno entorno{false};
    rt::ScopedRecordingBoxes cajas;
    QString plantilla;
};

// The template holds the numbers 1 and 2. Sharing only the 1 does not make a database current; it
// must hold the 2, and a 3 besides does no harm.
TEST_F(Conversion, VersionActualPorLosNumerosDeT_VERSION)
{
    struct Caso {
        const char* diseño;
        bool actual;
    } casos[] = {
        {"CREATE TABLE PERSONAS (NIF TEXT)", false},                                          // no T_VERSION
        {"CREATE TABLE T_VERSION (NUMERO INTEGER);\nINSERT INTO T_VERSION VALUES (1)", false},  // older only
        {"CREATE TABLE T_VERSION (NUMERO INTEGER);\nINSERT INTO T_VERSION VALUES (1);\n"
         "INSERT INTO T_VERSION VALUES (2);\nINSERT INTO T_VERSION VALUES (3)", true},          // holds 2 among others
        {"CREATE TABLE T_VERSION (OTRO INTEGER)", false},                                     // no NUMERO
    };
    for (const Caso& c : casos) {
        crearBD(ruta("ANTIGUA.MDB"), QString::fromUtf8(c.diseño));
        ClsConversionBD conv = conversion();
        EXPECT_EQ(conv.booEsNuevaVersion(ruta("ANTIGUA.MDB"), plantilla), c.actual) << c.diseño;
    }
    // A missing table or column just answers "not current", without a box.
    EXPECT_EQ(cajas->count(), 0u);
    // With no table registered there is nothing to compare, so even the last case, which has no
    // NUMERO column, passes as current.
    ClsConversionBD vacia;
    EXPECT_TRUE(vacia.booEsNuevaVersion(ruta("ANTIGUA.MDB"), plantilla));

    // A newer database whose T_VERSION has no rows is an error worth a box.
    crearBD(ruta("SIN_FILAS.MDB"), "CREATE TABLE T_VERSION (NUMERO INTEGER)");
    ClsConversionBD conv = conversion();
    EXPECT_FALSE(conv.booEsNuevaVersion(ruta("ANTIGUA.MDB"), ruta("SIN_FILAS.MDB")));
    EXPECT_EQ(cajas->last().title, "Nueva Versión");

    // The two empty paths are told apart by the parameter named in the text, and their box has no
    // title, unlike that of the error above.
    EXPECT_FALSE(conv.booEsNuevaVersion("", plantilla));
    EXPECT_EQ(cajas->last().text, "Debe establecer el parametro 'strVersionAnterior'.");
    EXPECT_EQ(cajas->last().title, "");
    EXPECT_FALSE(conv.booEsNuevaVersion(plantilla, ""));
    EXPECT_EQ(cajas->last().text, "Debe establecer el parametro 'strVersionActual'.");
}

TEST_F(Conversion, ReconstruccionVaciaYLlenaLasTablasEnOrden)
{
    // The template records, through triggers, the order in which its tables change.
    QString registro = "CREATE TABLE REGISTRO (N INTEGER PRIMARY KEY AUTOINCREMENT, SUCESO TEXT);\n";
    // Each table logs "-NAME" for a deleted row and "+NAME" for an inserted one. The semicolon
    // inside the trigger body is followed by a blank, not a line end, or crearBD would cut the
    // statement in two.
    for (const char* t : kTablas) {
        const QString n = QLatin1String(t);
        registro += "CREATE TRIGGER B_" + n + " AFTER DELETE ON " + n +
                    " BEGIN INSERT INTO REGISTRO (SUCESO) VALUES ('-" + n + "'); END;\n";
        registro += "CREATE TRIGGER A_" + n + " AFTER INSERT ON " + n +
                    " BEGIN INSERT INTO REGISTRO (SUCESO) VALUES ('+" + n + "'); END;\n";
    }
    // The two leftover rows give the rebuild something to delete. Adding them fires the insert
    // triggers too, so the log is emptied last.
    crearBD(plantilla, diseñoDatos(2) + registro + "INSERT INTO PERSONAS VALUES ('X', 'RESTO');\n"
                                                   "INSERT INTO PERCEPTOR VALUES ('X', 'Y', 0, 9, 1);\n"
                                                   "DELETE FROM REGISTRO;\n");
    const QString origen = fuenteAntigua();
    const QString destino = ruta("TESVA_BDE.MDB");
    crearBD(destino, diseñoDatos(1));
    ClsConversionBD conv = conversion();
    bool comprobar = true;
    ASSERT_TRUE(conv.booTranspasarDatos(origen, destino, comprobar)) << cajas->texts().join("\n").toStdString();
    // The triggers fire once per row, so the two tables that were empty in the template leave no
    // "-" entry. Both deletions come before the first insertion: the tables are all emptied, then
    // filled.
    EXPECT_EQ(valores(destino, "SELECT SUCESO FROM REGISTRO ORDER BY N"),
              (QStringList{"-PERSONAS", "-PERCEPTOR", "+PERSONAS", "+PRESENTADOR", "+DECLARANTE", "+PERCEPTOR"}));
    EXPECT_EQ(valores(destino, "SELECT * FROM PERSONAS"), QStringList{"11111111H|GARCÍA PÉREZ"});
    EXPECT_EQ(valores(destino, "SELECT * FROM PERCEPTOR"), QStringList{"11111111H|22222222J|0|1|1250.5"});
    // The source has only the 1, so the 2 shows that these rows are the template's.
    EXPECT_EQ(valores(destino, "SELECT NUMERO FROM T_VERSION ORDER BY 1"), (QStringList{"1", "2"}));
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_TRUE(temporales().isEmpty());
}

TEST_F(Conversion, OrigenActualSeCopiaTalCualYSinComprobarSeReconstruye)
{
    // With version 2 and the check on, the source already counts as current, so the result must
    // equal it byte for byte.
    const QString origen = fuenteAntigua("ACTUAL.MDB", 2);
    const QString destino = ruta("TESVA_BDE.MDB");
    crearBD(destino, diseñoDatos(1));
    ClsConversionBD conv = conversion();
    bool comprobar = true;
    ASSERT_TRUE(conv.booTranspasarDatos(origen, destino, comprobar)) << cajas->texts().join("\n").toStdString();
    EXPECT_EQ(contenido(destino), contenido(origen));

    // Without the check the rows go into a copy of the template, whatever the source's design.
    crearBD(plantilla, diseñoDatos(2) + "CREATE TABLE SOLO_PLANTILLA (X INTEGER);\n");
    crearBD(destino, diseñoDatos(1));
    // The flag travels by reference, so it is set again before each call and not taken from the
    // one before.
    comprobar = false;
    ASSERT_TRUE(conv.booTranspasarDatos(origen, destino, comprobar)) << cajas->texts().join("\n").toStdString();
    EXPECT_TRUE(db::Database::open(destino, false, true)->hasTable("SOLO_PLANTILLA"));
    EXPECT_EQ(valores(destino, "SELECT NIF FROM PRESENTADOR"), QStringList{"B12345674"});
    EXPECT_TRUE(temporales().isEmpty());
}

TEST_F(Conversion, OrigenSinUnaTablaNoTocaElDestinoNiDejaTemporal)
{
    const QString origen = ruta("INCOMPLETA.MDB");
    // Version 1 keeps this source from being copied as it is, so the rebuild runs and meets the
    // three missing tables. PERSONAS is present, so the source is incomplete and not empty.
    crearBD(origen, "CREATE TABLE T_VERSION (NUMERO INTEGER);\nINSERT INTO T_VERSION VALUES (1);\n"
                    "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT);\n"
                    "INSERT INTO PERSONAS VALUES ('1', 'A');\n");
    // The target starts with rows of its own, so any loss or partial write would show in the byte
    // comparison.
    const QString destino = fuenteAntigua("TESVA_BDE.MDB");
    const QByteArray antes = contenido(destino);
    ClsConversionBD conv = conversion();
    bool comprobar = true;
    EXPECT_FALSE(conv.booTranspasarDatos(origen, destino, comprobar));
    EXPECT_EQ(cajas->last().title, "Copia Registro de Tablas");
    EXPECT_EQ(contenido(destino), antes);
    EXPECT_TRUE(temporales().isEmpty());

    // Empty paths are answered with false and a box naming the parameter, as in the version test.
    EXPECT_FALSE(conv.booTranspasarDatos("", destino, comprobar));
    EXPECT_EQ(cajas->last().text, "Debe establecer el parametro 'strBD_Origen'.");
    EXPECT_FALSE(conv.booTranspasarDatos(origen, "", comprobar));
    EXPECT_EQ(cajas->last().text, "Debe establecer el parametro 'strBD_Destino'.");
}

TEST_F(Conversion, ColumnasPorNombreYLasQueFaltanConSuValorPorDefecto)
{
    // The source keeps PERSONAS' columns in another order, and PERCEPTOR without IMPORTE,
    // which the template gives a default.
    crearBD(plantilla, diseñoDatos(2).replace("IMPORTE REAL", "IMPORTE REAL DEFAULT 7.5"));
    const QString origen = ruta("ORDEN.MDB");
    // A copy by position would put the name into NIF. PRESENTADOR stays empty, which also shows
    // that a source table without rows is no error.
    crearBD(origen, "CREATE TABLE T_VERSION (NUMERO INTEGER);\nINSERT INTO T_VERSION VALUES (1);\n"
                    "CREATE TABLE PERSONAS (NOMBRE TEXT, NIF TEXT PRIMARY KEY);\n"
                    "CREATE TABLE PRESENTADOR (NOMBRE TEXT, NIF TEXT);\n"
                    "CREATE TABLE DECLARANTE (EJERCICIO INTEGER, NIF TEXT);\n"
                    "CREATE TABLE PERCEPTOR (COD_PER INTEGER, NIF TEXT, NIF_DEC TEXT, COD_REP INTEGER);\n"
                    "INSERT INTO PERSONAS VALUES ('GARCÍA PÉREZ', '11111111H');\n"
                    "INSERT INTO DECLARANTE VALUES (2003, '11111111H');\n"
                    "INSERT INTO PERCEPTOR VALUES (1, '22222222J', '11111111H', 0);\n");
    const QString destino = ruta("TESVA_BDE.MDB");
    crearBD(destino, diseñoDatos(1));
    ClsConversionBD conv = conversion();
    bool comprobar = true;
    ASSERT_TRUE(conv.booTranspasarDatos(origen, destino, comprobar)) << cajas->texts().join("\n").toStdString();
    EXPECT_EQ(valores(destino, "SELECT NIF, NOMBRE FROM PERSONAS"), QStringList{"11111111H|GARCÍA PÉREZ"});
    EXPECT_EQ(valores(destino, "SELECT NIF, EJERCICIO FROM DECLARANTE"), QStringList{"11111111H|2003"});
    // The 7.5 appears only if IMPORTE is left out of the insert; an explicit null would override
    // the default.
    EXPECT_EQ(valores(destino, "SELECT NIF_DEC, NIF, COD_REP, COD_PER, IMPORTE FROM PERCEPTOR"),
              QStringList{"11111111H|22222222J|0|1|7.5"});
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_TRUE(temporales().isEmpty());
}

TEST_F(Conversion, ElDestinoConservaSuModo)
{
    // The four modes are chosen to differ: a file newly made under this mask would get at most
    // 0644, the source has 0600 and the template 0444. Only a mode taken from the old target gives
    // 0664.
    rt::testing::ScopedUmask mascara(022);
    const QString destino = ruta("TESVA_BDE.MDB");
    ClsConversionBD conv = conversion();
    // Version 1 goes through the rebuild and version 2 through the plain copy, so both ways of
    // replacing the target are covered.
    for (int version : {1, 2}) {  // rebuilt, and taken as it is
        const QString origen = fuenteAntigua("ORIGEN.MDB", version);
        rt::testing::setMode(origen, 0600);
        rt::testing::setMode(plantilla, 0444);
        crearBD(destino, diseñoDatos(1));
        // Set after crearBD, which deletes the file and makes a new one with the default mode.
        rt::testing::setMode(destino, 0664);
        bool comprobar = true;
        ASSERT_TRUE(conv.booTranspasarDatos(origen, destino, comprobar)) << version;
        EXPECT_EQ(rt::testing::modeOf(destino), 0664) << version;
    }
}

TEST_F(Conversion, ComprobacionDeUnOrigen)
{
    ClsConversionBD conv = conversion();
    const QString buena = fuenteAntigua("BUENA.MDB");
    EXPECT_TRUE(conv.booComprobarOrigen(buena));
    // Without a table whose rows are carried, not a file of the engine, damaged pages.
    const QString sinTabla = ruta("SIN_TABLA.MDB");
    // Renaming the table leaves a sound database that merely lacks PERCEPTOR, so only the check
    // for tables can refuse it.
    crearBD(sinTabla, diseñoDatos(1).replace("CREATE TABLE PERCEPTOR", "CREATE TABLE OTRA"));
    EXPECT_FALSE(conv.booComprobarOrigen(sinTabla));
    const QString texto = ruta("TEXTO.MDB");
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The file must not be empty, since SQLite opens an empty file as a database without tables.
    // These bytes lack its header.
    t.write(QByteArray(8192, 'x'));
    t.close();
    EXPECT_FALSE(conv.booComprobarOrigen(texto));
    EXPECT_FALSE(conv.booComprobarOrigen(ruta("NO_EXISTE.MDB")));
    QByteArray bytes = contenido(buena);
    // The damage below starts in the second block of 4096 bytes, so a file of a single block would
    // come out unchanged.
    ASSERT_GT(bytes.size(), 4096);
    const QString dañada = ruta("DAÑADA.MDB");
    // Changes one byte per block, at offsets 4104, 8200 and so on; the XOR with a nonzero value
    // always alters it. The first block, with the file header, stays intact, so the file still
    // looks like a database and has to be refused for its inner pages.
    for (qsizetype i = 4096 + 8; i < bytes.size(); i += 4096)
        bytes[i] = char(bytes[i] ^ 0x5A);  // the page headers after the first
    QFile d(dañada);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(bytes);
    // Closing writes out what is buffered, so the check reads the complete file.
    d.close();
    EXPECT_FALSE(conv.booComprobarOrigen(dañada));
    // The check reports only through its result: none of the refusals above shows a box.
    EXPECT_EQ(cajas->count(), 0u);
    // Nothing of the check stays beside the files.
    EXPECT_TRUE(QDir(entorno.datos()).entryList({"*.lck", "*-wal", "*-shm"}, QDir::Files).filter("BUENA").isEmpty());
    // Just the two files written here may match; a third would be a lock or journal left beside a
    // refused source.
    EXPECT_TRUE(QDir(entorno.datos()).entryList({"DAÑADA*", "TEXTO*"}, QDir::Files).size() == 2);
}

} // namespace
