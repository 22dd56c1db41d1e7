/*
 * Runs the program's file and database writes in child tests that a sweep kills part way, and
 * checks what is left on disk. A child function does its setup, calls ks::arm, performs one
 * operation and calls ks::disarm; KILL_CHILD registers it under the name that the matching TEST
 * passes on as a gtest filter. The TEST supplies a prepare function that refills a scratch folder,
 * and expectClean hands both to ks::sweep. Parent and child share nothing but that folder, so
 * whatever a child needs must be written there by prepare or set up by the child itself.
 */
#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "ClsConversionBD.h"
#include "F_IMPRESORA.h"
#include "FormatosPersonalizados.h"
#include "KillSweep.h"
#include "clsInstalacion.h"
#include "runtime/Folders.h"
#include "PrincipalFicheros.h"
#include "clsGestorConexSQL.h"
#include "clsGestorCopiaSeguridad.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "sqlite/Database.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace ks = rt::testing::killsafety;

namespace {

// Replaces the whole content of the file. ASSERT_TRUE needs a function returning void and leaves
// only this one, so a failed open is recorded as a test failure while the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Removes the folder itself and makes it again, so nothing from an earlier run can reach the next
// one. A folder that does not exist yet, as on the first run, is simply created.
void clearFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Sweeps the child test `child` over a scratch folder that `prepare` fills before each run;
// with `nextChild`, that child runs after each kill as the next start, and no work file may
// be left after it.
void expectClean(const char* child, const std::function<void(const QString&)>& prepare,
                 const QStringList& litter = {}, const QString& nextChild = {})
{
    // The temporary directory goes away with this object, so it has to live until the sweep has
    // returned.
    QTemporaryDir dir;
    // A subfolder is used because clearFolder deletes the folder it is given; the temporary
    // directory around it stays in place.
    const QString folder = dir.filePath("w");
    ks::Options o;
    // The child name must match its KILL_CHILD argument: "Ini" becomes the filter "KillChild.Ini".
    o.gtestFilter = QString("KillChild.") + child;
    o.folder = folder;
    // Clearing comes first, since prepare functions count on an empty folder; QFile::copy, for
    // one, refuses to overwrite an existing file. The captures are by reference, which holds
    // because the sweep runs before this function returns.
    o.prepare = [&] { clearFolder(folder); prepare(folder); };
    o.litter = litter;
    o.nextChild = nextChild;
    // The second argument is true only when a next child was named, as expectWhole does.
    ks::expectSound(ks::sweep(o), !nextChild.isEmpty());
}

// INI writes.
const QByteArray kIni = "; settings\r\n[GENERAL]\r\nIDIOMA=CAS\r\nRUTA=C:\\TESVA\r\n\r\n[OTRA]\r\nA=1\r\n";

// Changes a key that kIni already holds, IDIOMA from CAS to EUS, with the other key, the comment
// line and the section OTRA around it.
void childIni(const QString& folder)
{
    ks::arm();
    EscribirValorINI(folder + "/TESVA.INI", "GENERAL", "IDIOMA", "EUS");
    ks::disarm();
}
KILL_CHILD(Ini)

void childIniCarpeta(const QString& folder)
{
    ks::arm();
    EscribirINI(folder, "TESVA.INI", "NUEVA", "CLAVE", QString::fromUtf8("Año señalado"));
    ks::disarm();
}
// Unlike the Ini child, this one writes a section and key that kIni lacks, so the file has to
// grow, and its value has letters outside ASCII.
KILL_CHILD(IniCarpeta)

void iniBefore(const QString& folder) { writeFile(folder + "/TESVA.INI", kIni); }

TEST(KillSweep, IniValueWrite) { expectClean("Ini", iniBefore); }

TEST(KillSweep, IniWriteInAFolder) { expectClean("IniCarpeta", iniBefore); }

// Saves of several INI keys that belong together: each kill leaves every file as it was
// before or after the save, and the next start (its first use of the files) leaves no work
// file of the save.
void childSiguiente(const QString& folder)
{
    for (const QString& f : QDir(folder).entryList({"*.INI"}, QDir::Files))
        rt::ini::sections(folder + "/" + f);
}
// This child never arms. The section lists it reads are discarded; what counts is that each INI
// file gets opened and read once.
KILL_CHILD(Siguiente)

void expectWhole(const char* child, const std::function<void(const QString&)>& prepare)
{
    expectClean(child, prepare, {}, "KillChild.Siguiente");
}

// An import format's field changed as its window saves it.
const QByteArray kFormatos =
    "[General]\r\nDES_CAS=Formatos\r\nDES_EUS=Formatuak\r\nNUM_FORMATOS=1\r\n"
    "[Formato01]\r\nNOMBRE=PERC\r\nDES_CAS=Perceptores\r\nDES_EUS=Hartzaileak\r\nNUM_CAMPOS=2\r\n"
    "[Formato01_Campo01]\r\nNOMBRE=TIPO\r\nOBLIGATORIO=S\r\nCLAVE=S\r\nDES_CAS=Tipo\r\nDES_EUS=Mota\r\n"
    "TIPO=TXT\r\nP_INICIAL=1\r\nLONGITUD=1\r\nLMAX=1\r\nVDEF=2\r\nIMPORTABLE=S\r\nMODIFICABLE=N\r\nTAG=\r\n"
    "CONTADOR=0\r\n"
    "[Formato01_Campo02]\r\nNOMBRE=NIF\r\nOBLIGATORIO=S\r\nCLAVE=N\r\nDES_CAS=NIF\r\nDES_EUS=IFZ\r\n"
    "TIPO=TXT\r\nP_INICIAL=2\r\nLONGITUD=9\r\nLMAX=9\r\nVDEF=\r\nIMPORTABLE=S\r\nMODIFICABLE=S\r\nTAG=\r\n"
    "CONTADOR=0\r\n";

// Loads the format file before arming, so that the armed stretch holds the save alone.
// booGuardarCampo receives just the names PERC and NIF, so the seven new values must be set on the
// object held in the collections of fichero, not on a separate one. Position 400 and length 5
// differ from the 2 and 9 in kFormatos, so the save has several keys of one section to change.
void childCampoFormato(const QString& folder)
{
    clsFPFichero fichero;
    ASSERT_TRUE(fichero.booCargar(folder + "/FP.INI"));
    auto campo = fichero.colFormatos->object<clsFPFormato>("PERC")->colCampos->object<clsFPCampo>("NIF");
    campo->strDescripcionCAS = "NIF del perceptor";
    campo->strDescripcionEUS = "Hartzailearen IFZ";
    campo->lngPosicionInicial = 400;
    campo->lnglongitud = 5;
    campo->lngLongitudMaxima = 5;
    campo->booObligatorio = false;
    campo->strValorDefecto = "X";
    ks::arm();
    EXPECT_TRUE(fichero.booGuardarCampo("PERC", "NIF"));
    ks::disarm();
}
KILL_CHILD(CampoFormato)

TEST(KillSweep, AFormatsFieldIsSavedWhole)
{
    expectWhole("CampoFormato", [](const QString& folder) { writeFile(folder + "/FP.INI", kFormatos); });
}

// The print options window's Aceptar.
void childOpcionesImpresion(const QString& folder)
{
    // Points the Windows folder at the scratch folder, where the test has put KDV.INI, and does so
    // before the window is created. The two printer functions are replaced as well, so the list
    // does not depend on the machine running the test.
    rt::folders::setOverride(rt::folders::Kind::Windows, folder);
    F_IMPRESORA f;
    f.impresoras = [] { return QStringList{"Oficina", "Planta 2"}; };
    f.impresoraPredeterminada = [] { return QString("Oficina"); };
    f.show();
    f.Txt(0)->setText("Donostia");
    f.Txt(1)->setText("3");
    f.Txt(2)->setText("2");
    f.Txt(3)->setText("20/01/2004");
    f.cboImpresoras()->setCurrentIndex(1);
    ks::arm();
    f.Aceptar();
    ks::disarm();
    EXPECT_TRUE(f.booAceptarPulsado);
}
// KDV.INI starts with other values for the options and with a section Otra that is not part of
// them, so the file also has content the save should carry over.
KILL_CHILD(OpcionesImpresion)

TEST(KillSweep, ThePrintOptionsAreSavedWhole)
{
    expectWhole("OpcionesImpresion", [](const QString& folder) {
        writeFile(folder + "/KDV.INI", "[OPCIONES IMPRESION]\r\nLocalidad=BILBO\r\nInteresado=1\r\n"
                                       "Administracion=1\r\nImpresora=Oficina\r\n[Otra]\r\nk=v\r\n");
    });
}

// The data layer's writes: a generated INSERT, UPDATE and DELETE of a record mapping in one
// transaction.
const char* kObjetos =
    "CREATE TABLE OBJETOS (OBJETO TEXT COLLATE FOLD, ORDEN INTEGER, CAMPO TEXT COLLATE FOLD, DES_CAS TEXT,"
    " DES_EUS TEXT, TIPO TEXT, OBLIGATORIO TEXT, VAL_DEF TEXT, NUM INTEGER, TAG TEXT, CONTADOR INTEGER,"
    " PARTIDA INTEGER, SUBPARTIDA TEXT, TIPO_DATO TEXT, DECIMALES INTEGER, TIPO_EXT TEXT, LON_EXT INTEGER,"
    " TIPO_SAL TEXT, LON_SAL INTEGER, ADMITE_NEG TEXT, CONTADOR_ALTERNATIVO INTEGER, MODALIDAD TEXT);"
    "INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, TIPO, NUM, TIPO_DATO, CONTADOR, LON_EXT, LON_SAL,"
    " CONTADOR_ALTERNATIVO, VAL_DEF) VALUES"
    " ('T', 1, 'A', 'STR', 10, 'TEXTO', 0, 0, 0, 0, ''),"
    " ('T', 2, 'B', 'STR', 40, 'TEXTO', 0, 0, 0, 0, '');"
    "CREATE TABLE INTERFACES_BAS (CONEXION TEXT COLLATE FOLD, TABLA TEXT COLLATE FOLD, CAMPO TEXT COLLATE FOLD,"
    " CLAVE TEXT, OBJETO TEXT, PROPIEDAD TEXT, TIPO_BAS TEXT);"
    "INSERT INTO INTERFACES_BAS VALUES ('CT', 'T', 'A', 'S', 'T', 'A', 'TXT'), ('CT', 'T', 'B', 'N', 'T', 'B', 'TXT');";

// The three writes turn UNO, DOS, TRES into UNO, DOS with new text, and CUATRO. There are three
// rows before and after, so a row count alone cannot tell the two states apart. FOLD is not a
// built-in SQLite collation, so these tables need a connection that has registered it.
const char* kEscritura =
    "CREATE TABLE T (A TEXT COLLATE FOLD PRIMARY KEY, B TEXT COLLATE FOLD);"
    "INSERT INTO T VALUES ('UNO', 'primero'), ('DOS', 'segundo'), ('TRES', 'tercero');";

// Builds a collection with one object, stored under the key T, whose fields A and B take the given
// texts. The manager must have loaded its definitions first. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
rt::Collection registro(clsgestorObjetos& objetos, const char* a, const char* b)
{
    rt::Collection c;
    auto o = rt::newCollection();
    EXPECT_TRUE(objetos.booCrearObjeto("T", *o));
    EXPECT_TRUE(objetos.AsignarValor("T", "A", a, *o));
    EXPECT_TRUE(objetos.AsignarValor("T", "B", b, *o));
    c.add(o, "T");
    return c;
}

// Uses two databases: TESVA_BDL holds the object and mapping tables from kObjetos, and TESVA_BDE
// holds the table T that is written. Objects and connections are loaded from the first before any
// record is built or any statement generated.
void childRegistros(const QString& folder)
{
    clsInterfazAlmacDAO36 bdl, bde;
    clsgestorObjetos objetos;
    clsGestorConexSQL gestor;
    ASSERT_TRUE(bdl.booConectar(folder + "/TESVA_BDL.MDB", false, true));
    ASSERT_TRUE(bde.booConectar(folder + "/TESVA_BDE.MDB", false, false));
    ASSERT_TRUE(objetos.booCargarGestorObjetos(bdl));
    ASSERT_TRUE(gestor.booCargarConexiones(bdl));
    rt::Collection sql;
    rt::Collection nuevo = registro(objetos, "CUATRO", "cuarto");
    rt::Collection cambiado = registro(objetos, "DOS", "segundo cambiado");
    rt::Collection borrado = registro(objetos, "TRES", "");
    // The three generators fill the same collection, which the loop below then runs from end to
    // end.
    ASSERT_TRUE(gestor.booGenerarINSERT("CT", nuevo, objetos, sql));
    ASSERT_TRUE(gestor.booGenerarUPDATE("CT", cambiado, objetos, sql));
    ASSERT_TRUE(gestor.booGenerarDELETE("CT", borrado, objetos, sql));
    // Arming waits until the SQL is ready, so the kills are aimed at the transaction and not at
    // loading the definitions.
    ks::arm();
    bde.Dtb()->beginTrans();
    // The collection counts from 1, so the loop includes count(). A failed statement leaves the
    // function through ASSERT before commitTrans is reached.
    for (int i = 1; i <= sql.count(); ++i)
        ASSERT_TRUE(bde.booEjecutarSQL(sql.item(i).toText(), true, false));
    bde.Dtb()->commitTrans();
    ks::disarm();
}
KILL_CHILD(Registros)

TEST(KillSweep, RecordWritesInOneTransaction)
{
    expectClean("Registros", [](const QString& folder) {
        db::Database::create(folder + "/TESVA_BDL.MDB")->execute(kObjetos);
        db::Database::create(folder + "/TESVA_BDE.MDB")->execute(kEscritura);
    });
}

// Backup save and restore of a data database.
class VentanasFijas : public VentanasCopiaSeguridad {
public:
    // The path both dialogs answer with, so a save or a restore runs without a window. It is empty
    // until copia sets it.
    QString ruta;
    Respuesta guardar(const QString&, const QString&, const QString&) override { return {true, ruta}; }
    Respuesta elegir(const QString&, const QString&, const std::vector<ExtensionCopia>&) override { return {true, ruta}; }
};

// Saves when salvar is true and restores otherwise, with copia.KDV and the datos folder at the
// same places under folder. Besides the children, the backup tests call it directly to make the
// backup they start from.
bool copia(const QString& folder, bool salvar)
{
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = folder + "/copia.KDV";
    clsGestorCopiaSeguridad g(v);
    g.strClave = "COP_188_2003";
    g.strRuta = folder + "/datos";
    // A fixed clock gives each run the same date and time.
    g.reloj = [] { return QDateTime(QDate(2004, 1, 20), QTime(10, 30, 0)); };
    g.booAgregarFichero("", "TESVA_BDE.mdb");
    // Queues two Yes answers for the message boxes. The cast is unchecked, so the test program
    // must have installed RecordingBoxes before this runs.
    static_cast<rt::RecordingBoxes&>(rt::boxes()).script({rt::BoxAnswer::Yes, rt::BoxAnswer::Yes});
    bool cancelado = false;
    QString f;
    return salvar ? g.booSalvar(f, cancelado) : g.booRestaurar(cancelado);
}

// Creates PERCEPTOR with filas rows; for i = 2 and texto "nuevo" the row is '00000002', 'nuevo
// 00000002', 2.5. The text goes into the SQL unescaped, so it must not contain an apostrophe. A
// single transaction spares a commit for each of the thousands of rows.
void baseDatos(const QString& path, int filas, const char* texto)
{
    auto d = db::Database::create(path);
    d->execute("CREATE TABLE PERCEPTOR (NIF TEXT PRIMARY KEY, NOMBRE TEXT, IMPORTE REAL)");
    d->beginTrans();
    for (int i = 0; i < filas; ++i)
        d->execute(QString("INSERT INTO PERCEPTOR VALUES ('%1', '%2 %1', %3)").arg(i, 8, 10, QChar('0')).arg(texto).arg(i * 1.25));
    d->commitTrans();
}

void childSalvar(const QString& folder)
{
    ks::arm();
    EXPECT_TRUE(copia(folder, true));
    ks::disarm();
}
KILL_CHILD(Salvar)

void childRestaurar(const QString& folder)
{
    ks::arm();
    EXPECT_TRUE(copia(folder, false));
    ks::disarm();
}
KILL_CHILD(Restaurar)

const QStringList kLitterCopia = {"datos/_bak/.*", "(.*/)?\\.KDV_.*"};

// The save meets a backup that already exists: 2000 "antiguo" rows, made once before the sweep and
// copied in for each run. The data now holds 3000 "nuevo" rows, so the old and new backups differ
// in both size and text.
TEST(KillSweep, BackupSave)
{
    QTemporaryDir fuente;
    QDir().mkpath(fuente.filePath("datos"));
    baseDatos(fuente.filePath("datos/TESVA_BDE.mdb"), 2000, "antiguo");
    ASSERT_TRUE(copia(fuente.path(), true));
    expectClean("Salvar", [&](const QString& folder) {
        QDir().mkpath(folder + "/datos");
        QFile::copy(fuente.filePath("copia.KDV"), folder + "/copia.KDV");
        baseDatos(folder + "/datos/TESVA_BDE.mdb", 3000, "nuevo");
    }, kLitterCopia);
}

// The reverse of the save: 3000 "actual" rows are in place and the backup brings 2000 "guardado"
// rows. The ASSERT on making the backup ends the test before a sweep could start without one.
TEST(KillSweep, BackupRestore)
{
    QTemporaryDir fuente;
    QDir().mkpath(fuente.filePath("datos"));
    baseDatos(fuente.filePath("datos/TESVA_BDE.mdb"), 2000, "guardado");
    ASSERT_TRUE(copia(fuente.path(), true));
    expectClean("Restaurar", [&](const QString& folder) {
        QDir().mkpath(folder + "/datos");
        QFile::copy(fuente.filePath("copia.KDV"), folder + "/copia.KDV");
        baseDatos(folder + "/datos/TESVA_BDE.mdb", 3000, "actual");
    }, kLitterCopia);
}

// The print module's copies of its files beside the program (KDVPAR, KDVDAT, KDVERR).
void childCopiaKdv(const QString& folder)
{
    // The target already exists with 50002 bytes of mostly 'v', and the source has 70002 of mostly
    // 'n', so the copy replaces a shorter file and the letter shows which one any part came from.
    ks::arm();
    EXPECT_TRUE(Principal::booCopiarFichero(folder + "/F_ERRORES.TXT", folder + "/KDVERR.TXT"));
    ks::disarm();
}
KILL_CHILD(CopiaKdv)

TEST(KillSweep, PrintModuleCopiesBesideTheProgram)
{
    expectClean("CopiaKdv", [](const QString& folder) {
        writeFile(folder + "/F_ERRORES.TXT", QByteArray(70000, 'n') + "\r\n");
        writeFile(folder + "/KDVERR.TXT", QByteArray(50000, 'v') + "\r\n");
    });
}

// The data database conversion: the rows of an older design carried into a copy of the
// template that takes the destination's place.
void conversion(const QString& folder)
{
    // Keeps the temporary folder inside the scratch folder, where conversionBefore has created
    // tmp. Should the conversion fail, the recorded message box texts are added to the failure
    // output.
    rt::folders::setOverride(rt::folders::Kind::Temp, folder + "/tmp");
    ClsConversionBD c;
    c.AgregarTablasNuevas("T_VERSION");
    c.AgregarTablas("PERSONAS");
    c.AgregarTablas("PERCEPTOR");
    c.StrBDVacia = folder + "/BDV.mdb";
    bool comprobar = true;
    ks::arm();
    EXPECT_TRUE(c.booTranspasarDatos(folder + "/ORIGEN.MDB", folder + "/TESVA_BDE.MDB", comprobar))
        << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
    ks::disarm();
}
void childConversion(const QString& folder) { conversion(folder); }
KILL_CHILD(Conversion)

// The source of an older design, or (`actual`) of the current one, which is copied as it is.
void conversionBefore(const QString& folder, bool actual)
{
    QDir().mkpath(folder + "/tmp");
        db::Database::create(folder + "/BDV.mdb")->execute(
            "CREATE TABLE T_VERSION (NUMERO INTEGER); INSERT INTO T_VERSION VALUES (1), (2);"
            "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT); CREATE TABLE NUEVA (X INTEGER);"
            "CREATE TABLE PERCEPTOR (NIF TEXT, NIF_PERCEPTOR TEXT, IMPORTE REAL);");
        auto origen = db::Database::create(folder + "/ORIGEN.MDB");
        // The template has versions 1 and 2. The source gets the single row 2 when actual is true
        // and 1 otherwise; its other tables are the same in both cases.
        origen->execute(QString("CREATE TABLE T_VERSION (NUMERO INTEGER); INSERT INTO T_VERSION VALUES (%1);").arg(actual ? 2 : 1) +
                        "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT);"
                        "CREATE TABLE PERCEPTOR (NIF TEXT, NIF_PERCEPTOR TEXT, IMPORTE REAL);");
        origen->beginTrans();
        // Each pass adds one row to both tables; i = 2 gives '00000002', 'PERSONA 00000002' and
        // '11111111H', '00000002', 5.
        for (int i = 0; i < 1500; ++i)
            origen->execute(QString("INSERT INTO PERSONAS VALUES ('%1', 'PERSONA %1');"
                                    "INSERT INTO PERCEPTOR VALUES ('11111111H', '%1', %2)").arg(i, 8, 10, QChar('0')).arg(i * 2.5));
        origen->commitTrans();
        origen.reset();
        // The destination exists beforehand with 800 rows, and its PERCEPTOR has a NOMBRE column
        // where the template has NIF_PERCEPTOR, so the earlier file and a converted one are easy
        // to tell apart.
        baseDatos(folder + "/TESVA_BDE.MDB", 800, "actual");
}

// These are regular expressions, hence the escaped dollars: the first covers whatever is in the
// tmp folder that conversion sets, the second names that begin with "_$$".
const QStringList kLitterConversion = {"tmp/.*", "_\\$\\$.*"};

TEST(KillSweep, DatabaseConversion)
{
    expectClean("Conversion", [](const QString& folder) { conversionBefore(folder, false); }, kLitterConversion);
}

// Runs the same child as the test above; only the version written into the source changes, which
// leads the conversion down its other path.
TEST(KillSweep, DatabaseConversionOfACurrentDesign)
{
    expectClean("Conversion", [](const QString& folder) { conversionBefore(folder, true); }, kLitterConversion);
}

// The first-run installation: the shipped files the INI file lists copied into the data folder.
void childInstalacion(const QString& folder)
{
    // Both folders must be redirected before the installer runs, so that what it reads and writes
    // stays inside the scratch folder.
    rt::folders::setOverride(rt::folders::Kind::Program, folder + "/programa");
    rt::folders::setOverride(rt::folders::Kind::Data, folder + "/datos");
    clsInstalacion instalacion(folder + "/programa", "TESVA_2003.INI");
    ks::arm();
    EXPECT_TRUE(instalacion.booCompletarInstalacion());
    ks::disarm();
}
KILL_CHILD(Instalacion)

TEST(KillSweep, FirstRunInstallation)
{
    expectClean("Instalacion", [](const QString& folder) {
        QDir().mkpath(folder + "/programa");
        QDir().mkpath(folder + "/datos");
        writeFile(folder + "/programa/TESVA_2003.INI",
                  "[Configuracion]\r\nArchivosInstalacion=2\r\n"
                  "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)/BDV.mdb\r\n"
                  "NombreDestino1=($APPPATH)/TESVA_BDE.mdb\r\nNombreDestino2=($APPPATH)/COPIA.mdb\r\n"
                  "[ArchivosInstalacion2]\r\nNombreOrigen=($APPPATH)/LEEME.TXT\r\n"
                  "NombreDestino1=($APPPATH)/LEEME.TXT\r\n");
        baseDatos(folder + "/programa/BDV.mdb", 2500, "enviado");
        writeFile(folder + "/programa/LEEME.TXT", QByteArray(90000, 'l'));
    });
}

} // namespace
