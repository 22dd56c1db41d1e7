#include "BaseNif.h"
#include "Intercambio.h"
#include "clsGesPresentacion.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// One record of the error file's layout.
QByteArray lineaError(const char* tipo, const char* codigo = "001")
{
    return QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QStringLiteral("00001"), QStringLiteral("REF").leftJustified(13), QString::fromLatin1(codigo),
                    QString::fromLatin1(tipo).leftJustified(5), QStringLiteral("Texto").leftJustified(100))
               .toLatin1() +
           "\r\n";
}
QString formatoErrores() { return QStringLiteral(TESVA_PROGRAM_FOLDER "/ModImp/_PRN/F_LOG.TXT"); }

TEST(Intercambio, ParameterFileForBothKinds)
{
    rt::testing::ScratchFolders carpetas;
    intercambio::Parametros p;
    p.strFicheroDatos = QStringLiteral("/t/KDV1.tmp");
    p.strFicheroErrores = QStringLiteral("/t/KDV3.tmp");
    p.strFicheroInternet = QStringLiteral("/d/Internet/2003A00cE000001.188");
    p.intCopiasInteresado = 2;
    p.intCopiasAdministracion = 1;
    p.strImpresora = QStringLiteral("Laser 1");
    p.strIdioma = QStringLiteral("E");
    const QString impreso = carpetas.file(QStringLiteral("p.ini"));
    intercambio::EscribirParametros(impreso, p);
    EXPECT_EQ(leer(impreso), QByteArray("[Parametros]\r\nFICHERODATOS=/t/KDV1.tmp\r\nFICHEROERRORES=/t/KDV3.tmp\r\n"
                                        "FICHEROINTERNET=\r\nCOPIASINTERESADO=2\r\nCOPIASADMINISTRACION=1\r\n"
                                        "IMPRESORA=Laser 1\r\nKDV=S\r\nIDIOMA=E\r\n"));
    p.booInternet = true;
    const QString internet = carpetas.file(QStringLiteral("i.ini"));
    intercambio::EscribirParametros(internet, p);
    EXPECT_EQ(leer(internet),
              QByteArray("[Parametros]\r\nFICHERODATOS=/t/KDV1.tmp\r\nFICHEROERRORES=/t/KDV3.tmp\r\n"
                         "FICHEROINTERNET=/d/Internet/2003A00cE000001.188\r\nCOPIASINTERESADO=0\r\n"
                         "COPIASADMINISTRACION=0\r\nIMPRESORA=Laser 1\r\nKDV=S\r\nIDIOMA=E\r\n"));
}

TEST(Intercambio, GraveErrorByTheLayoutOfTheErrorFile)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    const QString fichero = carpetas.file(QStringLiteral("err.txt"));
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        bool grave;
    };
    const Caso casos[] = {
        {"empty", QByteArray(), false},
        {"warnings and messages", lineaError("AVI") + lineaError("MEN") + "   \r\n", false},
        {"third line grave", lineaError("AVI") + lineaError("MEN") + lineaError("GRV") + "basura\r\n", true},
        {"grave with blanks", lineaError(" GRV "), true},
    };
    for (const Caso& c : casos) {
        escribir(fichero, c.contenido);
        QString motivo = QStringLiteral("x");
        EXPECT_EQ(intercambio::booHayErrorGrave(fichero, formatoErrores(), motivo), c.grave) << c.nombre;
        EXPECT_EQ(motivo, QString()) << c.nombre;
    }
    // What cannot be read counts as grave, with the reason for the user.
    QString motivo;
    EXPECT_TRUE(intercambio::booHayErrorGrave(carpetas.file(QStringLiteral("no.txt")), formatoErrores(), motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("no.txt")));
    escribir(fichero, lineaError("AVI"));
    EXPECT_TRUE(intercambio::booHayErrorGrave(fichero, carpetas.file(QStringLiteral("F_LOG.TXT")), motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("F_LOG.TXT")));
}

class Modulo : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta = carpetas.file(QStringLiteral("con blancos; y más"));
        QDir().mkpath(carpeta);
        programa = carpeta + QStringLiteral("/XWMODIMP");
        ASSERT_TRUE(QFile::copy(QStringLiteral(MODULO_STUB), programa));
        QFile::setPermissions(programa, QFile::permissions(QStringLiteral(MODULO_STUB)));
        parametros = carpeta + QStringLiteral("/KDV par.tmp");
        errores = carpeta + QStringLiteral("/KDV err.tmp");
        intercambio::Parametros p;
        p.strFicheroErrores = errores;
        intercambio::EscribirParametros(parametros, p);
        escribir(errores, QByteArray());
        registro = carpetas.file(QStringLiteral("args.txt"));
        contenido = carpetas.file(QStringLiteral("contenido.txt"));
        qputenv("STUB_REGISTRO", registro.toLocal8Bit());
        qputenv("STUB_ERRORES", contenido.toLocal8Bit());
        qunsetenv("STUB_SALIDA");
        qunsetenv("STUB_SENAL");
    }
    void TearDown() override
    {
        for (const char* v : {"STUB_REGISTRO", "STUB_ERRORES", "STUB_SALIDA", "STUB_SENAL"})
            qunsetenv(v);
    }
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    clsGesPresentacion gestor;
    QString carpeta, programa, parametros, errores, registro, contenido;
};

TEST_F(Modulo, OneArgumentThoughBothPathsHoldBlanks)
{
    escribir(contenido, lineaError("AVI"));
    QString motivo;
    ASSERT_TRUE(intercambio::booEjecutarModulo(gestor, programa, parametros, motivo)) << motivo.toStdString();
    EXPECT_EQ(leer(registro), parametros.toUtf8() + '\n');
    EXPECT_EQ(leer(errores), lineaError("AVI"));
    EXPECT_FALSE(intercambio::booHayErrorGrave(errores, formatoErrores(), motivo));
}

TEST_F(Modulo, NonZeroExitSignalOrMissingProgramFail)
{
    QString motivo;
    qputenv("STUB_SALIDA", "1");
    EXPECT_FALSE(intercambio::booEjecutarModulo(gestor, programa, parametros, motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("1")));
    qunsetenv("STUB_SALIDA");
    qputenv("STUB_SENAL", "1");
    EXPECT_FALSE(intercambio::booEjecutarModulo(gestor, programa, parametros, motivo));
    EXPECT_FALSE(motivo.isEmpty());
    qunsetenv("STUB_SENAL");
    EXPECT_FALSE(intercambio::booEjecutarModulo(gestor, carpeta + QStringLiteral("/NADA"), parametros, motivo));
    EXPECT_FALSE(motivo.isEmpty());
}

TEST(Intercambio, StampWithBoundValues)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    db::DatabaseRef bd = prueba::crearBaseNif(carpetas.file(QStringLiteral("TESVA_BDE.MDB")));
    bd->execute(QStringLiteral("INSERT INTO PERSONAS VALUES ('B''0000004', 'APOSTROFO', NULL)"));
    bd->execute(QStringLiteral("INSERT INTO DECLARANTE VALUES ('B''0000004', 2003, '', '', '')"));
    rt::Collection fila;
    fila.add(rt::Variant(QStringLiteral("B'0000004")), QStringLiteral("NIF"));
    fila.add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
    EXPECT_TRUE(intercambio::booActualizarTabla(bd, fila, QStringLiteral("I")));
    auto rs = bd->openRecordset(QStringLiteral("SELECT FECHA, HORA, DESTINO FROM DECLARANTE WHERE NIF = 'B''0000004'"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(0).toText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(QTime::fromString(rs->value(1).toText(), QStringLiteral("HH:mm:ss")).isValid());
    EXPECT_EQ(rs->value(2).toText(), QStringLiteral("I"));
    EXPECT_EQ(bd->openRecordset(QStringLiteral("SELECT * FROM DECLARANTE WHERE DESTINO = 'I'"))->recordCount(), 1);
    EXPECT_EQ(cajas->count(), 0u);
}

TEST(Intercambio, TheThreeFilesMoveIntoTheDataFolder)
{
    rt::testing::ScratchFolders carpetas;
    QDir().mkpath(rt::folders::temp());
    const QString d = rt::folders::join(rt::folders::temp(), QStringLiteral("KDVa.tmp"));
    const QString e = rt::folders::join(rt::folders::temp(), QStringLiteral("KDVb.tmp"));
    const QString p = rt::folders::join(rt::folders::temp(), QStringLiteral("KDVc.tmp"));
    escribir(d, "datos");
    escribir(e, "");
    escribir(p, "par");
    QDir().mkpath(rt::folders::data());
    escribir(rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT")), "antiguo");
    intercambio::MoverFicherosIntercambio(d, e, p);
    EXPECT_EQ(leer(rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT"))), QByteArray("datos"));
    EXPECT_EQ(leer(rt::folders::join(rt::folders::data(), QStringLiteral("KDVERR.TXT"))), QByteArray());
    EXPECT_EQ(leer(rt::folders::join(rt::folders::data(), QStringLiteral("KDVPAR.TXT"))), QByteArray("par"));
    EXPECT_TRUE(QDir(rt::folders::temp()).entryList(QDir::Files).isEmpty());
}

// A source that is gone leaves the kept copy as it was; a copy that fails still removes the
// temporary file.
TEST(Intercambio, AMissingSourceLeavesTheKeptCopy)
{
    rt::testing::ScratchFolders carpetas;
    QDir().mkpath(rt::folders::data());
    const QString destino = rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT"));
    escribir(destino, "antiguo");
    intercambio::MoverFichero(rt::folders::join(rt::folders::temp(), QStringLiteral("KDVno.tmp")), destino);
    EXPECT_EQ(leer(destino), QByteArray("antiguo"));

    QDir().mkpath(rt::folders::temp());
    const QString origen = rt::folders::join(rt::folders::temp(), QStringLiteral("KDVa.tmp"));
    escribir(origen, "datos");
    intercambio::MoverFichero(origen, rt::folders::join(rt::folders::data(), QStringLiteral("no/hay/KDVDAT.TXT")));
    EXPECT_FALSE(QFile::exists(origen));
    EXPECT_EQ(leer(destino), QByteArray("antiguo"));
}

TEST(Intercambio, ProposedInternetName)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    const QString internet = rt::folders::join(rt::folders::data(), QStringLiteral("Internet"));
    QString nif = QStringLiteral("  B0000002 ");
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QStringLiteral("00A"), 1, QStringLiteral(" 188 "), nif),
              internet + QStringLiteral("/2003A00iB0000002.188"));
    EXPECT_EQ(nif, QStringLiteral("B0000002"));
    QString vacio;
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QStringLiteral("00A"), 3, QStringLiteral("188"), vacio),
              internet + QStringLiteral("/2003A00cE000001.188"));
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QStringLiteral("3T"), 3, QStringLiteral("188"), vacio),
              internet + QStringLiteral("/2003T03cE000001.188"));
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QStringLiteral("11M"), 3, QStringLiteral("188"), vacio),
              internet + QStringLiteral("/2003M11cE000001.188"));
    for (const char* malo : {"011M", "1XM", ""})
        EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QString::fromLatin1(malo), 3, QStringLiteral("188"),
                                                         vacio),
                  QString())
            << malo;
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(-1, QStringLiteral("00A"), 3, QStringLiteral("188"), vacio),
              QString());
    EXPECT_EQ(intercambio::strObtenerFicheroInternet(2003, QStringLiteral("00A"), 3, QStringLiteral("  "), vacio),
              QString());
}

} // namespace
