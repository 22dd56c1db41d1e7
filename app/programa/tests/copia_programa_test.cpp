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
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"
#include "testing/FileModes.h"

#include <QAction>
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
#include <csignal>
#include <sys/resource.h>

namespace {

class ProgramaReal : public ::testing::Test {
protected:
    ProgramaReal()
    {
        rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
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
// A limit on the size of the files this process writes, for one scope; writing past it fails
// as a full disk does.
class LimiteDeFicheros {
public:
    explicit LimiteDeFicheros(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_antes;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteDeFicheros()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }

private:
    rlimit m_antes {};
    void (*m_senal)(int) = nullptr;
};
} // namespace

// The working data cannot be kept aside whole (a full disk): nothing is restored and the data
// stay as they were.
TEST_F(ProgramaReal, WithoutRoomForTheKeptCopyNothingIsRestored)
{
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EMPRESA UNO SA')");
    mdi->MnuHacerCopia_Click();
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ACTUAL')");
    for (int i = 0; i < 2000; ++i)
        sql(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'RELLENO %1')").arg(i, 9, 10, QChar('0')));
    // Written through, so that closing the data writes nothing more into them.
    ctx.objBDEscritura->CerrarBD();
    ASSERT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
    ctx.objBDEscritura->CerrarBD();
    const QByteArray antes = shelltest::contenido(bde());
    ASSERT_TRUE(ctx.objBDEscritura->booConectar(bde(), false, false));
    const QStringList actuales = tablas();
    cajas->clear();
    {
        LimiteDeFicheros limite(rlim_t(antes.size() / 2));
        mdi->MnuRecuperarCopia_Click();
    }
    EXPECT_EQ(cajas->last().text, ctx.ObtenerMensaje("PAN", 18, "C")) << cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(tablas(), actuales);
    ctx.objBDEscritura->CerrarBD();
    EXPECT_EQ(shelltest::contenido(bde()), antes);
    const QStringList sobras = QDir(ctx.strCarpetaTrabajo).entryList({".KDV_*", "_$$*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(sobras.isEmpty()) << sobras.join(",").toStdString();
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
