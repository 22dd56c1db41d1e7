// Backup and restore through the main window's commands, over the shipped program folder:
// what is restored is what was saved, and a bad backup leaves the data as they were; the
// main menu as the shipped screen definitions label it.
#include "../../base/tests/Entorno.h"
#include "VentanasFijas.h"
#include "Kdv.h"
#include "BibliotecasPrograma.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "clsInterfazAlmacDAO36.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"
#include "testing/FileModes.h"
#include "testing/SmallDisk.h"

#include <QAction>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ProgramaReal : public ::testing::Test {
protected:
    // The program started with its data folder in `datos` (the scratch tree's unless given).
    explicit ProgramaReal(const QString& datos = {})
    {
        rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
        if (!datos.isEmpty())
            rt::folders::setOverride(rt::folders::Kind::Data, datos);
        shelltest::ArranqueSinVentana a(ctx, dialogos);
        EXPECT_TRUE(a.Main());
        ventanas->ruta = carpetas.file("copias/Copia.KDV");
        QDir().mkpath(carpetas.file("copias"));
        mdi = std::make_unique<Mdi>(ctx, std::make_shared<FabricaBibliotecasPrograma>(ctx, ventanas));
        mdi->mostrarModal = [](QDialog&) {};
        mdi->Form_Load();
        cajas->clear();
    }
    void sql(const QString& s) { ASSERT_TRUE(ctx.objBDEscritura->booEjecutarSQL(s, true, true)) << s.toStdString(); }
    // Every row of the data tables, in key order.
    QStringList tablas()
    {
        return shelltest::tablasDeDatos(*ctx.objBDEscritura, {"PERSONAS", "DECLARANTE", "PERCEPTOR", "PRESENTADOR"});
    }
    QString bde() const { return ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura); }

    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    shelltest::SoloLocal dialogos;
    TESVA_MAIN ctx;
    std::shared_ptr<VentanasFijas> ventanas = std::make_shared<VentanasFijas>();
    std::unique_ptr<Mdi> mdi;
};
} // namespace

TEST_F(ProgramaReal, SaveChangeRestoreGivesTheSavedTablesBack)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EMPRESA UNO SA')");
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'PEREZ PEREZ ANA')");
    sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('B12345674', 2003)");
    sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
        "VALUES (1, 'B12345674', '12345678Z', 0, 1234.56, 185.18)");
    const QStringList guardadas = tablas();

    mdi->MnuHacerCopia_Click();
    ASSERT_TRUE(QFile::exists(ventanas->ruta)) << cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(cajas->count(), 1u);  // "copy made"

    sql("UPDATE PERCEPTOR SET RDTOS_CAP_MOB = 99, RET_IC = 1");
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('87654321X', 'OTRO')");
    ASSERT_NE(tablas(), guardadas);

    cajas->clear();
    mdi->MnuRecuperarCopia_Click();
    EXPECT_EQ(tablas(), guardadas) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(ctx.objBDEscritura->Dtb() && ctx.objBDEscritura->Dtb()->isOpen());
    EXPECT_TRUE(mdi->isEnabled());
}

TEST_F(ProgramaReal, BadBackupsLeaveTheDataAsTheyWere)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EMPRESA UNO SA')");
    mdi->MnuHacerCopia_Click();
    const QByteArray buena = shelltest::contenido(ventanas->ruta);
    ASSERT_FALSE(buena.isEmpty());
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    const QStringList actuales = tablas();

    QByteArray volteada = buena;
    for (int i = 200; i < volteada.size(); i += 101)
        volteada[i] = char(volteada[i] ^ 0xFF);
    QByteArray tamañoMiente = buena;
    tamañoMiente.replace(174, 9, QByteArray("12").leftJustified(9, ' '));
    const std::pair<const char*, QByteArray> malas[] = {
        {"truncada", buena.left(buena.size() / 2)},
        {"cuerpo volteado", volteada},
        {"tamaño original que miente", tamañoMiente},
        {"otra clave", QByteArray(buena).replace(10, 12, "COP_188_2002")},
    };
    // A well-formed backup that holds a data database this program cannot open (one written
    // by the old Windows program): the restore puts it in place, its conversion fails, and the
    // data come back.
    QByteArray ajena;
    {
        const QString otra = carpetas.file("otra");
        QDir().mkpath(otra);
        QFile f(otra + "/TESVA_BDE.MDB");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4096, 'x'));
        f.close();
        auto v = std::make_shared<VentanasFijas>();
        v->ruta = carpetas.file("copias/ajena.KDV");
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = otra;
        g.booAgregarFichero("", "TESVA_BDE.MDB");
        QString fichero;
        bool cancelado = false;
        ASSERT_TRUE(g.booSalvar(fichero, cancelado));
        ajena = shelltest::contenido(v->ruta);
    }
    std::vector<std::pair<const char*, QByteArray>> todas(std::begin(malas), std::end(malas));
    todas.emplace_back("base de datos ajena", ajena);
    for (const auto& [nombre, bytes] : todas) {
        QFile f(carpetas.file("copias/mala.KDV"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ventanas->ruta = f.fileName();
        cajas->clear();
        mdi->MnuRecuperarCopia_Click();
        EXPECT_GE(cajas->count(), 1u) << nombre;
        EXPECT_EQ(tablas(), actuales) << nombre;
        EXPECT_TRUE(mdi->isEnabled()) << nombre;
    }
    // The data folder holds no leftovers of the failed restores.
    const QStringList sobras = QDir(ctx.strCarpetaTrabajo).entryList({".KDV_*", "_$$*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(sobras.isEmpty()) << sobras.join(",").toStdString();
}

namespace {
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList entradas(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct ConDisco {
    rt::testing::SmallDisk disco{6 << 20, 4 << 20};
};

// The program with its data folder on a small disk that the tests fill.
class ProgramaEnDiscoPequeño : public ConDisco, public ProgramaReal {
protected:
    ProgramaEnDiscoPequeño() : ProgramaReal(disco.path()) {}
    // Every data row, the data database's bytes as closed, and the data folder's entries.
    struct Estado {
        QStringList tablas;
        QByteArray bytes;
        QStringList carpeta;
        bool operator==(const Estado&) const = default;
    };
    Estado estado()
    {
        Estado e{tablas(), {}, {}};
        ctx.objBDEscritura->CerrarBD();
        e.bytes = shelltest::contenido(bde());
        e.carpeta = entradas(ctx.strCarpetaTrabajo);
        EXPECT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
        return e;
    }
    void rellenar(int filas, const char* texto, int desde = 0)
    {
        ASSERT_TRUE(ctx.objBDEscritura->Dtb());
        ctx.objBDEscritura->Dtb()->beginTrans();
        for (int i = desde; i < desde + filas; ++i)
            sql(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', '%2 %1')").arg(i, 9, 10, QChar('0')).arg(texto));
        ctx.objBDEscritura->Dtb()->commitTrans();
    }
};
} // namespace

// A backup written onto a disk that fills: the box says the disk is full in the user's language,
// the last one names the file that could not be written, and nothing of it stays there.
TEST_F(ProgramaEnDiscoPequeño, ABackupOnAFullDiskNamesItsFile)
{
    rellenar(3000, "RELLENO CON ALGO DE TEXTO");
    rt::testing::SmallDisk destino(2 << 20, 1 << 20);
    ventanas->ruta = destino.file("Copia.KDV");
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        mdi->setStrIdioma(idioma);
        cajas->clear();
        destino.leaveFree(20000);
        destino.arm();
        mdi->MnuHacerCopia_Click();
        destino.disarm();
        ASSERT_FALSE(cajas->texts().isEmpty());
        EXPECT_EQ(cajas->last().text, ctx.ObtenerMensaje("PAN", 17, idioma) + " " + ventanas->ruta)
            << cajas->texts().join(" / ").toStdString();
        EXPECT_EQ(cajas->texts().first(), QString(idioma) == "C" ? "Disco lleno" : "Diskoa beteta dago");
        EXPECT_FALSE(QFile::exists(ventanas->ruta));
        EXPECT_EQ(entradas(destino.path()).filter(QRegularExpression("^[^.]|^\\.KDV")), QStringList{});
        EXPECT_TRUE(ctx.objBDEscritura->Dtb() && ctx.objBDEscritura->Dtb()->isOpen());
    }
    mdi->setStrIdioma("C");
}

// A restore onto a full data disk: where the restored database does not fit, the box says the
// disk is full and names the data folder, and the data and their folder are as they were (no
// "_bak" left); where it fits, but a second copy of the working data would not, it is restored:
// the safety copy of the data it replaces takes no room.
TEST_F(ProgramaEnDiscoPequeño, ARestoreOnAFullDiskSaysSoAndChangesNothing)
{
    rellenar(2500, "GUARDADO EN LA COPIA");
    mdi->MnuHacerCopia_Click();
    ASSERT_TRUE(QFile::exists(ventanas->ruta)) << cajas->texts().join(" / ").toStdString();
    rellenar(2600, "ACTUAL", 10000);
    ctx.objBDEscritura->CerrarBD();
    const qint64 tamaño = QFileInfo(bde()).size();
    const qint64 restaurado = kdv_test::miembros(shelltest::contenido(ventanas->ruta)).at(0).cabecera.tamorig.trimmed().toLongLong();
    ASSERT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
    ASSERT_GT(restaurado, 100000);
    ASSERT_GT(tamaño, restaurado);
    for (const char* idioma : {"C", "E"}) {
        mdi->setStrIdioma(idioma);
        const Estado antes = estado();
        for (qint64 libre : {qint64(40000), restaurado / 2}) {
            cajas->clear();
            disco.leaveFree(libre);
            disco.arm();
            mdi->MnuRecuperarCopia_Click();
            disco.disarm();
            const std::string caso = std::string(idioma) + ", " + std::to_string(libre) + " bytes free: " +
                                     cajas->texts().join(" / ").toStdString();
            const QString lleno = QString(idioma) == "C"
                                      ? "No queda espacio en el disco de la carpeta %1 para recuperar la copia de seguridad."
                                      : "Ez dago lekurik %1 karpetaren diskoan segurtasun kopia berreskuratzeko.";
            EXPECT_EQ(cajas->texts(), (QStringList{lleno.arg(ctx.strCarpetaTrabajo), ctx.ObtenerMensaje("PAN", 18, idioma)}))
                << caso;
            EXPECT_TRUE(estado() == antes) << caso;
        }
    }
    disco.leaveFree(restaurado + (64 << 10));
    cajas->clear();
    disco.arm();
    mdi->MnuRecuperarCopia_Click();
    disco.disarm();
    EXPECT_EQ(cajas->texts(), QStringList{ctx.ObtenerMensaje("PAN", 16, "E")});
    EXPECT_TRUE(tablas().join("\n").contains("GUARDADO EN LA COPIA"));
    EXPECT_FALSE(tablas().join("\n").contains("ACTUAL"));
    EXPECT_EQ(entradas(ctx.strCarpetaTrabajo + "/_bak"), QStringList{"TESVA_BDE1.BAK"});
}

// Single bits flipped in a backup's body: a restore either gives an intact database that the
// backup held, or tells that the backup is damaged and leaves the data exactly as they were;
// the restored data keep the working file's mode.
TEST_F(ProgramaReal, FlippedBitsNeverReplaceTheDataWithADamagedDatabase)
{
    rt::testing::ScopedUmask mascara(022);
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EMPRESA UNO SA')");
    sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('B12345674', 2003)");
    mdi->MnuHacerCopia_Click();
    const QByteArray buena = shelltest::contenido(ventanas->ruta);
    ASSERT_GT(buena.size(), 400);
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    ctx.objBDEscritura->CerrarBD();
    rt::testing::setMode(bde(), 0664);
    const QByteArray actuales = shelltest::contenido(bde());
    ASSERT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
    int dañadas = 0, recuperadas = 0;
    const QString mala = carpetas.file("copias/mala.KDV");
    ventanas->ruta = mala;
    // Bits spread over the whole body, the first bytes (the engine's header) among them.
    for (qsizetype i = 185; i < buena.size(); i += std::max<qsizetype>(1, (buena.size() - 185) / 60)) {
        for (int bit : {0, 5}) {
            QByteArray b = buena;
            b[i] = char(b[i] ^ (1 << bit));
            QFile f(mala);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
            f.close();
            cajas->clear();
            mdi->MnuRecuperarCopia_Click();
            ctx.objBDEscritura->CerrarBD();
            const QString caso = QString("byte %1 bit %2: ").arg(i).arg(bit) + cajas->texts().join(" / ");
            if (cajas->last().text == ctx.ObtenerMensaje("PAN", 16, "C")) {
                ++recuperadas;
                auto d = db::Database::open(bde(), false, true);
                EXPECT_TRUE(d->isIntact()) << caso.toStdString();
                d->close();
            } else {
                EXPECT_TRUE(shelltest::contenido(bde()) == actuales) << caso.toStdString();
                if (cajas->texts().join(" ").contains(QString::fromUtf8("dañada")))
                    ++dañadas;
            }
            EXPECT_EQ(rt::testing::modeOf(bde()), 0664) << caso.toStdString();
            // The data as they were before the next try.
            QFile::remove(bde());
            QFile g(bde());
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(actuales);
            g.close();
            rt::testing::setMode(bde(), 0664);
            ASSERT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
        }
    }
    EXPECT_GT(dañadas, 0);
    std::printf("%d restored, %d refused as damaged\n", recuperadas, dañadas);
    const QStringList sobras = QDir(ctx.strCarpetaTrabajo).entryList({".KDV_*", "_$$*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(sobras.isEmpty()) << sobras.join(",").toStdString();
}

// One byte changed inside a stored name of the saved database: the database is still sound,
// but its digest differs, so the restore refuses the backup and the data stay as they are.
TEST_F(ProgramaReal, AChangedStoredValueIsRefusedAndTheDataStay)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'PERCEPTOR UNO SA')");
    mdi->MnuHacerCopia_Click();
    const QByteArray guardada = shelltest::contenido(ventanas->ruta);
    auto m = kdv_test::miembros(guardada);
    ASSERT_EQ(m.size(), 1u);
    QByteArray bd = m[0].expandido();
    const qsizetype i = bd.indexOf("PERCEPTOR UNO SA");
    ASSERT_GE(i, 0);
    bd[i + 2] = 'h';  // "PEhCEPTOR UNO SA"
    m[0].cambiar(bd);
    {
        const QString otra = carpetas.file("cambiada.MDB");
        QFile f(otra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bd);
        f.close();
        auto d = db::Database::open(otra, false, true);
        ASSERT_TRUE(d->isIntact());  // nothing but the digest tells
    }
    QFile f(carpetas.file("copias/cambiada.KDV"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kdv_test::montar(m, "Comentario", kdv_test::cola(guardada)));
    f.close();
    ventanas->ruta = f.fileName();
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    const QStringList actuales = tablas();
    cajas->clear();
    mdi->MnuRecuperarCopia_Click();
    EXPECT_EQ(tablas(), actuales);
    EXPECT_TRUE(cajas->texts().join(" / ").contains(QString::fromUtf8("La copia de seguridad está dañada")))
        << cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(cajas->last().text, ctx.ObtenerMensaje("PAN", 18, "C"));
}

// Backups made by the program and then crafted: a stored file whose sub-folder is absolute or
// holds a backslash is refused as one outside the data folder is, with its name; one that holds
// another file in place of the data database, or no file at all, is refused too. Nothing is
// written into the data folder and the restore never says it recovered the data.
TEST_F(ProgramaReal, CraftedBackupsAreRefusedAndNeverToldAsRecovered)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EN LA COPIA')");
    mdi->MnuHacerCopia_Click();
    const auto buena = kdv_test::miembros(shelltest::contenido(ventanas->ruta));
    ASSERT_EQ(buena.size(), 1u);
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    const QStringList actuales = tablas();
    const QStringList carpeta = entradas(ctx.strCarpetaTrabajo);
    // The digest block of these members, as the program writes it.
    const auto resumen = [](const std::vector<kdv_test::Miembro>& m) {
        QByteArray r = "SHA-256\r\n";
        for (const auto& x : m) {
            const QString sub = x.cabecera.subrutina.trimmed(), nombre = x.cabecera.nombre.trimmed();
            r += QCryptographicHash::hash(x.expandido(), QCryptographicHash::Sha256).toHex() + "  " +
                 (sub.isEmpty() ? nombre : sub + "\\" + nombre).toLatin1() + "\r\n";
        }
        return r;
    };
    const QString fuera = QString::fromUtf8("La copia de seguridad contiene un fichero que quedaría fuera de la carpeta "
                                            "de los datos (%1): no se ha recuperado ningún fichero");
    const QString dañada = QString::fromUtf8("La copia de seguridad está dañada: no se ha recuperado el fichero");
    struct Caso {
        const char* que;
        QString sub, nombre;
        QString aviso;
    };
    const Caso casos[] = {
        {"subcarpeta absoluta", "/x/evil", "TESVA_BDE.mdb", fuera.arg("/x/evil\\TESVA_BDE.mdb")},
        {"barra invertida en la subcarpeta", "sub\\TESVA_BDE.MDB", "TESVA_BDE.MDB",
         fuera.arg("sub\\TESVA_BDE.MDB\\TESVA_BDE.MDB")},
        {"otro fichero en lugar de los datos", "", "OTRO.MDB", dañada},
        {"ningún fichero", "", "", ctx.ObtenerMensaje("PAN", 50, "C")},
    };
    for (const Caso& c : casos) {
        for (const bool conResumen : {true, false}) {
            auto m = buena;
            m[0].cabecera.subrutina = c.sub;
            m[0].cabecera.nombre = c.nombre;
            if (c.nombre.isEmpty())
                m.clear();
            escribir(carpetas.file("copias/mala.KDV"),
                     kdv_test::montar(m, "Comentario", conResumen ? resumen(m) : QByteArray()));
            ventanas->ruta = carpetas.file("copias/mala.KDV");
            cajas->clear();
            mdi->MnuRecuperarCopia_Click();
            const std::string caso = std::string(c.que) + (conResumen ? ", con resumen: " : ", sin resumen: ") +
                                     cajas->texts().join(" / ").toStdString();
            QStringList esperadas{c.aviso, ctx.ObtenerMensaje("PAN", 18, "C")};
            // A backup without digest that is refused for no file of its own has said first that
            // it restores unchecked.
            if (!conResumen && c.nombre.isEmpty())
                esperadas.prepend(QString::fromUtf8("Esta copia de seguridad se hizo sin la comprobación de sus ficheros: "
                                                    "no se puede comprobar que no esté dañada. Se recupera tal como está."));
            EXPECT_EQ(cajas->texts(), esperadas) << caso;
            EXPECT_EQ(tablas(), actuales) << caso;
            EXPECT_EQ(entradas(ctx.strCarpetaTrabajo), carpeta) << caso;
        }
    }
}

// Backups cut inside their header or body, or whose file count is past what the header holds,
// are told as damaged, and the data stay as they are.
TEST_F(ProgramaReal, CutAndDamagedBackupsAreToldAsDamaged)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EN LA COPIA')");
    mdi->MnuHacerCopia_Click();
    const QByteArray buena = shelltest::contenido(ventanas->ruta);
    ASSERT_GT(buena.size(), 1000);
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    const QStringList actuales = tablas();
    const QStringList carpeta = entradas(ctx.strCarpetaTrabajo);
    const auto cuenta = [&](const char* n) { return QByteArray(buena).replace(112, 6, QByteArray(n).leftJustified(6, ' ')); };
    const std::pair<const char*, QByteArray> casos[] = {
        {"cortada en la primera línea", buena.left(50)},
        {"cortada tras la primera línea", buena.left(130)},
        {"cortada en la línea del fichero", buena.left(150)},
        {"cortada al final de la cabecera", buena.left(184)},
        {"cortada en el cuerpo", buena.left(186)},
        {"cortada cerca del final", buena.left(buena.size() - 200)},
        {"cuenta de 32.768", cuenta("32768")},
        {"cuenta de 99.999", cuenta("99999")},
        {"cuenta que no es un número", cuenta("uno")},
        {"desplazamiento que no es un número", QByteArray(buena).replace(0, 10, "abc       ")},
    };
    for (const char* idioma : {"C", "E"}) {
        mdi->setStrIdioma(idioma);
        for (const auto& [que, bytes] : casos) {
            escribir(carpetas.file("copias/mala.KDV"), bytes);
            ventanas->ruta = carpetas.file("copias/mala.KDV");
            cajas->clear();
            mdi->MnuRecuperarCopia_Click();
            EXPECT_EQ(cajas->texts(),
                      (QStringList{QString(idioma) == "C"
                                       ? QString::fromUtf8("La copia de seguridad está dañada: no se ha recuperado el fichero")
                                       : "Segurtasun kopia hondatuta dago: ez da fitxategia berreskuratu",
                                   ctx.ObtenerMensaje("PAN", 18, idioma)}))
                << idioma << ", " << que;
            EXPECT_EQ(tablas(), actuales) << que;
            EXPECT_EQ(entradas(ctx.strCarpetaTrabajo), carpeta) << que;
        }
    }
}

// A data database of another design (a valid database file of another program, in the engine's
// rollback mode) refuses the start, and is left byte for byte as it was.
TEST(ArranqueSobreDatosAjenos, TheRefusedDatabaseIsLeftAsItWas)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
    QString bde;
    {
        shelltest::SoloLocal dialogos;
        TESVA_MAIN ctx;
        shelltest::ArranqueSinVentana a(ctx, dialogos);
        ASSERT_TRUE(a.Main());
        bde = ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura);
        ctx.LiberarObjetosGlobales();
    }
    for (const char* junto : {"", "-wal", "-shm"})
        QFile::remove(bde + junto);
    {
        auto d = db::Database::create(bde);
        d->execute("CREATE TABLE CLIENTES (NIF TEXT, NOMBRE TEXT)");
        d->execute("INSERT INTO CLIENTES VALUES ('B12345674', 'OTRO PROGRAMA')");
        d->execute("PRAGMA journal_mode = DELETE");
        d->close();
    }
    const QByteArray antes = shelltest::contenido(bde);
    ASSERT_EQ(antes.mid(18, 2), QByteArray("\x01\x01", 2));
    cajas->clear();
    {
        shelltest::SoloLocal dialogos;
        TESVA_MAIN ctx;
        shelltest::ArranqueSinVentana a(ctx, dialogos);
        EXPECT_FALSE(a.Main());
    }
    EXPECT_GE(cajas->count(), 1u);
    EXPECT_EQ(shelltest::contenido(bde), antes);
    EXPECT_FALSE(QFile::exists(bde + "-wal"));
}

// What a restore or a save stopped half-way leaves in the data folder (the backup manager's work
// files, the conversion's temporary databases, what the data layer keeps beside them) goes at
// the next start, unless a running restore holds the folder; the user's files stay, named
// however closely.
TEST(ArranqueTrasUnaRecuperacionParada, TheNextStartRemovesTheLeftoversNoRunningCopyHolds)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
    const auto arrancar = [] {
        shelltest::SoloLocal dialogos;
        TESVA_MAIN ctx;
        shelltest::ArranqueSinVentana a(ctx, dialogos);
        EXPECT_TRUE(a.Main());
        const QString carpeta = ctx.strCarpetaTrabajo;
        ctx.LiberarObjetosGlobales();
        return carpeta;
    };
    const QString datos = arrancar();
    const QStringList propios = entradas(datos);
    const QStringList restos = {".KDV_Ab12Cd", ".KDV_000000", ".KDV_Ab12Cd.Qx9y8z", ".KDV_Ab12Cd.lck", ".KDV_Ab12Cd-wal",
                                "_$$1.TMP", "_$$1A2.TMP", "_$$FFFF.TMP", "_$$1A2.TMP-wal", "_$$1A2.TMP-shm",
                                "_$$1A2.TMP.lck", "_$$9.TMP-journal"};
    const QStringList ajenos = {".KDV_Ab12C", ".KDV_Ab12Cde", "KDV_Ab12Cd", ".kdv_Ab12Cd", ".KDV_Ab-2Cd", "_$$12345.TMP",
                                "_$$1a2.TMP", "_$$.TMP", "$$1A2.TMP", "_$$1A2.TMP.bak", "Copia.KDV", "_$$1A2.tmp"};
    for (const QString& n : restos + ajenos)
        escribir(datos + "/" + n, "resto");
    {
        // A restore that runs holds the folder: its files stay.
        rt::FolderHold otraCopia(datos);
        EXPECT_EQ(arrancar(), datos);
        for (const QString& n : restos)
            EXPECT_TRUE(QFile::exists(datos + "/" + n)) << n.toStdString();
    }
    EXPECT_EQ(arrancar(), datos);
    QStringList quedan = propios + ajenos, hay = entradas(datos);
    quedan.sort();
    hay.sort();
    EXPECT_EQ(hay, quedan);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

// The support-contact window from the help menu, in both languages of the shipped screen
// definitions: it opens without a box and its Aceptar button closes it.
TEST_F(ProgramaReal, TheSupportContactWindowOpensCleanAndClosesWithItsButton)
{
    for (const char* idioma : {"C", "E"}) {
        mdi->setStrIdioma(idioma);
        mdi->Form_Load();
        cajas->clear();
        QString rotulo;
        int resultado = -1;
        bool visible = false;
        mdi->mostrarModal = [&](QDialog& d) {
            d.show();
            QCoreApplication::processEvents();
            QPushButton* boton = nullptr;
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isVisible())
                    boton = b;
            ASSERT_NE(boton, nullptr);
            rotulo = boton->text();
            EXPECT_TRUE(boton->isDefault());
            QDir().mkpath("capturas");
            d.grab().save(QStringLiteral("capturas/F_ATTCON_%1.png").arg(idioma));
            boton->click();
            visible = d.isVisible();
            resultado = d.result();
        };
        mdi->accion("mnuAyCons")->trigger();
        EXPECT_EQ(cajas->count(), 0u) << idioma << ": " << cajas->texts().join(" / ").toStdString();
        EXPECT_EQ(rotulo, QString(idioma) == "C" ? "&Aceptar" : "&Onartu");
        EXPECT_FALSE(visible) << idioma;
        EXPECT_EQ(resultado, QDialog::Accepted) << idioma;
    }
}

// The main menu in both languages of the shipped screen definitions: within the menu bar and
// within each menu no two entries share a mnemonic, and separators carry no text.
TEST_F(ProgramaReal, TheMenuHasOneEntryPerMnemonicAndBareSeparators)
{
    std::function<void(const QList<QAction*>&, const QString&, QStringList&)> revisar =
        [&](const QList<QAction*>& acciones, const QString& donde, QStringList& faltas) {
            QMap<QChar, QStringList> letras;
            for (QAction* a : acciones) {
                if (a->isSeparator()) {
                    if (!a->text().isEmpty())
                        faltas << donde + ": separator '" + a->text() + "'";
                    continue;
                }
                const qsizetype i = a->text().indexOf(QRegularExpression("&[^&]"));
                if (i >= 0)
                    letras[a->text().at(i + 1).toLower()] << a->text();
                if (a->menu())
                    revisar(a->menu()->actions(), a->text(), faltas);
            }
            for (auto it = letras.cbegin(); it != letras.cend(); ++it)
                if (it->size() > 1)
                    faltas << donde + ": " + it->join(" / ");
        };
    for (const char* idioma : {"C", "E"}) {
        mdi->setStrIdioma(idioma);
        mdi->Form_Load();
        QStringList faltas;
        revisar(mdi->menuBar()->actions(), "menu bar", faltas);
        EXPECT_TRUE(faltas.isEmpty()) << idioma << ": " << faltas.join(" | ").toStdString();
        EXPECT_TRUE(mdi->accion("MnuRet", 2)->isSeparator());
        // Pictures of the menu bar and the declarant menu, for a person to look at.
        QMenu* declarantes = mdi->accion("MnuRetenedor")->menu();
        mdi->show();
        declarantes->popup(mdi->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        QDir().mkpath("capturas");
        mdi->menuBar()->grab().save(QStringLiteral("capturas/BarraMenu_%1.png").arg(idioma));
        declarantes->grab().save(QStringLiteral("capturas/MenuDeclarantes_%1.png").arg(idioma));
        declarantes->hide();
    }
}
