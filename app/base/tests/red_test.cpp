// The network manager: user slots between real processes, record locks and exclusive access.
#include "Entorno.h"
#include "clsGestorRed.h"

#include "B_Utilidades_Comun.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace shelltest;

namespace {

class Red : public ::testing::Test {
protected:
    Red()
    {
        // The network must be enabled in the INI before any manager is created on this folder;
        // otherwise the calls succeed without using slots or locks.
        entorno.escribirINI(QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("SI"));
        usuarios = entorno.datos() + QStringLiteral("/_Usuarios");
        bdRed = entorno.datos() + QStringLiteral("/XW03RED.MDB");
        crearBD(bdRed, QString::fromLatin1(kDiseñoRed));
    }
    ~Red() override
    {
        // Closing a helper's input ends its getline, so it leaves normally and gives up its slot.
        // This is done while entorno still exists, since members are destroyed only after this
        // body. Each wait is limited to five seconds.
        for (auto& p : procesos) {
            p->closeWriteChannel();
            p->waitForFinished(5000);
        }
    }

    // A connected copy inside the test process, with a slot of its own. The order is fixed: take a
    // slot, set strBD_RED, then connect. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<clsGestorRed> copia()
    {
        auto red = std::make_unique<clsGestorRed>(entorno.config());
        // A local variable, because booInicializar takes the folder by reference and may change
        // it.
        QString carpeta = usuarios;
        EXPECT_TRUE(red->booInicializar(carpeta));
        red->strBD_RED = bdRed;
        EXPECT_TRUE(red->booConectarAccesoCompartido());
        return red;
    }

    // Another running copy; gives its slot name once it holds it (and its lock).
    QString otroProceso(const QString& nif = {})
    {
        auto p = std::make_unique<QProcess>();
        QStringList args{entorno.config(), usuarios, bdRed};
        // Without a fourth argument the helper connects but locks nothing.
        if (!nif.isEmpty())
            args << nif;
        p->start(QStringLiteral(SHELL_RED_HELPER), args);
        // The helper prints its slot only after connecting and locking, so its first line is the
        // signal that the test may go on.
        EXPECT_TRUE(p->waitForReadyRead(10000)) << p->readAllStandardError().toStdString();
        const QString slot = QString::fromLocal8Bit(p->readLine()).trimmed();
        // The object must be kept: destroying a QProcess kills the process it runs.
        procesos.push_back(std::move(p));
        return slot;
    }

    // The index is the order of the otroProceso calls, and entries are not removed, so it stays
    // valid. SIGKILL leaves the copy no chance to clean up, so its slot file and rows remain.
    // Waiting for its end makes sure the system has closed its files, and with them its hold on
    // the slot.
    void matar(int i)
    {
        ::kill(pid_t(procesos[std::size_t(i)]->processId()), SIGKILL);
        procesos[std::size_t(i)]->waitForFinished(5000);
    }

    // Reads the lock table through a fresh connection on each call, as "object|value|user". The
    // condition goes into the SQL as it is, so callers write their own quotes; the default keeps
    // the WHERE valid. Ordering by VALOR makes the lists comparable.
    QStringList filas(const QString& condicion = QStringLiteral("1 = 1"))
    {
        auto db = db::Database::open(bdRed, false, true);
        auto rs = db->openRecordset(QStringLiteral("SELECT OBJETO, VALOR, USUARIO FROM BLOQUEOS WHERE ") + condicion +
                                    QStringLiteral(" ORDER BY VALOR"));
        QStringList out;
        for (int i = 0; i < rs->recordCount(); ++i)
            out << rs->row(i)[0].toText() + u'|' + rs->row(i)[1].toText() + u'|' + rs->row(i)[2].toText();
        return out;
    }

    Entorno entorno{false};
    rt::ScopedRecordingBoxes cajas;
    QString usuarios, bdRed;
    std::vector<std::unique_ptr<QProcess>> procesos;
};

TEST_F(Red, ProcesosTomanHuecosYUnoMuertoDejaElSuyoAlSiguiente)
{
    // The NIF is given in lower case and must be stored in capitals, as the row below shows.
    EXPECT_EQ(otroProceso(QStringLiteral("a1")), "Usuario_0001.TXT");
    EXPECT_EQ(otroProceso(), "Usuario_0002.TXT");
    EXPECT_EQ(filas(), QStringList{"DECLARANTE|A1|Usuario_0001.TXT"});
    matar(0);
    EXPECT_TRUE(QFile::exists(usuarios + "/Usuario_0001.TXT"));  // left behind by the killed copy
    // The next copy takes the freed number; its shared connect drops the rows left under it.
    EXPECT_EQ(otroProceso(), "Usuario_0001.TXT");
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Red, BloqueoDeUnaCopiaVivaSeNiegaYElDeUnaMuertaSeToma)
{
    // The first copy gets number 1 and the second number 2; only the second is killed.
    const QString viva = otroProceso(QStringLiteral("B2"));
    const QString muerta = otroProceso(QStringLiteral("C3"));
    matar(1);
    auto red = copia();
    EXPECT_EQ(red->strFicheroUsuario(), muerta);  // the dead copy's number is free again

    // Case and outer blanks do not make it a different record, so this meets the row of the living
    // copy, which is then named in strUsuarioenLinea.
    EXPECT_FALSE(red->booBloquear(QStringLiteral("declarante"), QStringLiteral(" b2 ")));
    EXPECT_EQ(red->strUsuarioenLinea, viva);

    // A row of a copy that stopped (here forged under a number nobody holds) is taken over.
    auto db = db::Database::open(bdRed, false, false);
    // The temporary QFile creates the slot file and closes it at once, so the file exists but no
    // process holds it.
    QFile(usuarios + "/Usuario_0007.TXT").open(QIODevice::WriteOnly);
    db->execute("INSERT INTO BLOQUEOS VALUES ('DECLARANTE', 'D4', 'Usuario_0007.TXT')");
    // A second row under the same number. Taking D4 must also clear D5, since everything a stopped
    // copy left goes together.
    db->execute("INSERT INTO BLOQUEOS VALUES ('DECLARANTE', 'D5', 'Usuario_0007.TXT')");
    db->close();
    EXPECT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("D4")));
    // A granted lock clears the name that the earlier refusal left here.
    EXPECT_EQ(red->strUsuarioenLinea, "");
    EXPECT_FALSE(QFile::exists(usuarios + "/Usuario_0007.TXT"));
    // The living copy's row is filtered out. D4 now belongs to this copy, whose slot name is the
    // one the dead copy had.
    EXPECT_EQ(filas("USUARIO <> '" + viva + "'"), QStringList{"DECLARANTE|D4|" + muerta});
}

// A slot file that is there but cannot be opened may be a running copy's: its locks stay.
TEST_F(Red, HuecoQueNoSePuedeAbrirCuentaComoVivo)
{
    auto red = copia();
    const QString ilegible = usuarios + "/Usuario_0007.TXT";
    ASSERT_TRUE(QFile::link(ilegible, ilegible));  // opening it fails, and not as "not found"
    auto db = db::Database::open(bdRed, false, false);
    db->execute("INSERT INTO BLOQUEOS VALUES ('DECLARANTE', 'D4', 'Usuario_0007.TXT')");
    db->close();
    EXPECT_FALSE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("D4")));
    EXPECT_EQ(red->strUsuarioenLinea, "Usuario_0007.TXT");
    // isSymLink looks at the link itself; QFile::exists would follow it and answer no even with
    // the link still in place.
    EXPECT_TRUE(QFileInfo(ilegible).isSymLink());
    EXPECT_EQ(filas(), QStringList{"DECLARANTE|D4|Usuario_0007.TXT"});
    QFile::remove(ilegible);
}

TEST_F(Red, AccesoExclusivoConOtraCopiaConectadaVuelveACompartidoSinBloqueos)
{
    otroProceso();
    auto red = copia();
    ASSERT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("E5")));
    // Refused because the helper is connected. The manager returns to shared access by itself, but
    // its lock on E5 is lost on the way, so a caller has to lock again after a refusal.
    EXPECT_FALSE(red->booConectarAccesoExclusivo());
    EXPECT_TRUE(red->booConectado());
    EXPECT_TRUE(filas().isEmpty());
    // The helper ends and frees its connection, which leaves this copy alone for the second
    // attempt.
    procesos[0]->closeWriteChannel();
    procesos[0]->waitForFinished(5000);
    // The lock has to be taken anew; this row and the foreign E7 below show that exclusive access
    // clears rows of whichever user.
    ASSERT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("E6")));
    {
        // The inner block closes this connection before exclusive access is requested.
        auto db = db::Database::open(bdRed, false, false);
        db->execute("INSERT INTO BLOQUEOS VALUES ('DECLARANTE', 'E7', 'Usuario_0009.TXT')");
    }
    EXPECT_TRUE(red->booConectarAccesoExclusivo());
    // While it is held, no other copy can even start.
    auto otra = std::make_unique<clsGestorRed>(entorno.config());
    QString carpeta = usuarios;
    // Taking a slot still works while another copy has exclusive access; it is the connection
    // below that is refused.
    ASSERT_TRUE(otra->booInicializar(carpeta));
    otra->strBD_RED = bdRed;
    EXPECT_FALSE(otra->booConectarAccesoCompartido());
    EXPECT_TRUE(red->booConectarAccesoCompartido());
    EXPECT_TRUE(filas().isEmpty());  // every row went with the exclusive access
}

TEST_F(Red, BloqueosDeLaPropiaCopia)
{
    auto red = copia();
    // Two managers in one process count as two users, with slots 1 and 2.
    auto otra = copia();
    EXPECT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("F1")));
    // Locking again what this copy already holds is granted and adds no second row.
    EXPECT_TRUE(red->booBloquear(QStringLiteral("Declarante"), QStringLiteral("f1")));
    // An empty value is stored as "-", which therefore sorts first in the list below.
    EXPECT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QString()));
    EXPECT_TRUE(red->booBloquear(QStringLiteral("OTRO"), QStringLiteral("X")));
    EXPECT_TRUE(otra->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("G1")));
    EXPECT_EQ(filas("USUARIO = 'Usuario_0001.TXT'"),
              (QStringList{"DECLARANTE|-|Usuario_0001.TXT", "DECLARANTE|F1|Usuario_0001.TXT", "OTRO|X|Usuario_0001.TXT"}));

    // An empty value releases all this copy's rows for the object, both "-" and F1. Its row for
    // OTRO and the other copy's G1 stay.
    red->Desbloquear(QStringLiteral("declarante"), QString());
    EXPECT_EQ(filas(), (QStringList{"DECLARANTE|G1|Usuario_0002.TXT", "OTRO|X|Usuario_0001.TXT"}));
    // With the object empty too, everything this copy holds goes, but still nothing of the other
    // copy.
    red->Desbloquear(QString(), QString());
    EXPECT_EQ(filas(), QStringList{"DECLARANTE|G1|Usuario_0002.TXT"});

    // An empty object holds nothing: the box says so and the answer is no.
    EXPECT_FALSE(red->booBloquear(QString(), QStringLiteral("H")));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "Debe especificar el Objeto que desea bloquear.");
    EXPECT_EQ(cajas->last().title, "Red");
    EXPECT_EQ(cajas->last().kind, rt::BoxKind::Exclamation);
    EXPECT_EQ(filas().size(), 1);

    // Releasing the copy gives up its rows and its slot file.
    otra.reset();
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_FALSE(QFile::exists(usuarios + "/Usuario_0002.TXT"));
}

TEST_F(Red, ConectarSinHuecoOSinBaseDeRed)
{
    clsGestorRed red(entorno.config());
    red.strBD_RED = bdRed;
    // No slot has been taken yet, so connecting is refused even though the database is set.
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(cajas->last().text, "No se puede conectar si el usuario no está dado de alta.");
    QString carpeta = "  " + usuarios + " ";
    ASSERT_TRUE(red.booInicializar(carpeta));
    // The folder is trimmed in the caller's own variable.
    EXPECT_EQ(carpeta, usuarios);
    red.strBD_RED.clear();
    EXPECT_FALSE(red.booConectarAccesoExclusivo());
    EXPECT_EQ(cajas->last().text,
              "Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar");
    EXPECT_EQ(cajas->last().kind, rt::BoxKind::None);
    red.strBD_RED = entorno.datos() + "/NO_EXISTE.MDB";
    // A missing database file is reported only through the return value, so the number of boxes
    // must not change.
    const auto antes = cajas->count();
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(cajas->count(), antes);
    // Active means holding a slot, which outlasts a failed connection; connected is a separate
    // state.
    EXPECT_TRUE(red.booActivo());
    EXPECT_FALSE(red.booConectado());
}

TEST_F(Red, RedDeshabilitadaAvisaUnaVezYTodoEsCierto)
{
    // The first INI file of the configuration folder, in name order, that has the section.
    EscribirINIFichero(entorno.config() + "/A_OTRO.INI", "Configuracion Red", "Habilitado", "quizas");
    // The box below names this file although A_OTRO.INI comes first and has the section, so
    // "quizas" decides nothing and the search goes on. " no " counts despite its blanks, and so
    // does the extension in lower case.
    EscribirINIFichero(entorno.config() + "/B_RED.ini", "Configuracion Red", "Habilitado", " no ");
    clsGestorRed red(entorno.config());
    QString carpeta = usuarios;
    // Running without the network is not an error: the answer is true, with a single notice.
    EXPECT_TRUE(red.booInicializar(carpeta));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\n"
                                  "Comprobar configuración en: '" + entorno.config() + "/B_RED.ini'.");
    EXPECT_EQ(cajas->last().title, "Orbeldia");
    EXPECT_TRUE(red.booConectarAccesoCompartido());
    EXPECT_TRUE(red.booConectarAccesoExclusivo());
    EXPECT_TRUE(red.booBloquear("DECLARANTE", "X"));
    // Even an empty object is accepted here, whereas an enabled manager refuses it with a box.
    EXPECT_TRUE(red.booBloquear("", ""));
    red.Desbloquear("", "");
    EXPECT_TRUE(red.booConectado());
    EXPECT_TRUE(red.booActivo());
    EXPECT_EQ(cajas->count(), 1u);
    // No slot file is made while the network is disabled.
    EXPECT_TRUE(QDir(usuarios).entryList(QDir::Files).isEmpty());
}

TEST_F(Red, ConTodosLosHuecosOcupadosNoSeEntra)
{
    // Holding 9999 slots takes as many open files, plus some room for the rest of the process. The
    // soft limit can be raised only up to the hard one, so a low hard limit skips the test.
    rlimit limite{};
    getrlimit(RLIMIT_NOFILE, &limite);
    if (limite.rlim_max < 10100)
        GTEST_SKIP() << "too few file descriptors to hold 9999 slots";
    // Kept to put the limit back at the end for the tests that run later in this process.
    const rlimit antes = limite;
    limite.rlim_cur = limite.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limite);
    // O_CREAT creates the files but not their folder.
    QDir().mkpath(usuarios);
    std::vector<int> tomados;
    for (int n = 1; n <= 9999; ++n) {
        // The number is padded to four digits: 1 gives Usuario_0001.TXT and 9999 gives
        // Usuario_9999.TXT.
        const QByteArray ruta = QFile::encodeName(usuarios + QStringLiteral("/Usuario_%1.TXT").arg(n, 4, 10, QChar('0')));
        const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // A flock belongs to the open file, not to the process, so these locks also stop a manager
        // running in this same process. LOCK_NB makes a taken file fail at once instead of
        // waiting.
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        // The descriptors must stay open, since closing one would free its slot.
        tomados.push_back(fd);
    }
    clsGestorRed red(entorno.config());
    QString carpeta = usuarios;
    EXPECT_FALSE(red.booInicializar(carpeta));
    EXPECT_EQ(cajas->count(), 0u);
    // The search stops at 9999; it must not go on to a five-digit name.
    EXPECT_FALSE(QFile::exists(usuarios + "/Usuario_10000.TXT"));
    for (int fd : tomados)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &antes);
}

} // namespace
