/*
 * Builds the inputs for the print module's scale run and carries out that run. A copy of the
 * program's database is filled with one declarant and n generated perceptors, and the module's
 * data file is then read back from that database, so both hold the same people and amounts. A
 * parameter file names the data file and the output folders, and the module is started on it as a
 * separate process whose time, peak memory, exit code and boxes are collected. The steps depend on
 * each other in that order: database, data file, parameters, run.
 */
#include "escala_impresion_datos.h"

#include "Salidas.h"

#include "runtime/LineIO.h"
#include "sqlite/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <vector>

extern char** environ;

namespace escala {

namespace {

// These literals are read with QString::fromUtf8, so this source must stay saved as UTF-8 or the
// accented letters reach the database garbled.
const char* const kApellidos[] = {"Muñoz", "Ibáñez", "Pérez", "Zubizarreta", "Álvarez", "Etxeberría", "Núñez",
                                  "Gómez", "Arrieta", "Oñate", "Ruíz", "Legazpi", "Peña", "Urquijo", "Martín"};
const char* const kNombres[] = {"José", "Iñaki", "Ana", "Begoña", "Jesús", "María", "Íñigo", "Nerea", "Ángel",
                                "Ainhoa", "Nuño", "Inés"};

// Holds the prepared statements of one fill and finalizes them on each way out, early returns and
// exceptions included. It must be declared after the database object, so that it is destroyed
// first and the finalizing comes before the handle's owner goes.
struct Bloqueo {
    explicit Bloqueo(sqlite3* bd) : m_bd(bd) {}
    ~Bloqueo()
    {
        for (sqlite3_stmt* s : sentencias)
            sqlite3_finalize(s);
    }
    // Returns null when the SQL does not compile, and then nothing is added to the list. The
    // statement returned belongs to this object, so callers must not finalize it themselves.
    sqlite3_stmt* preparar(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_bd, sql, -1, &s, nullptr) != SQLITE_OK)
            return nullptr;
        sentencias.push_back(s);
        return s;
    }
    std::vector<sqlite3_stmt*> sentencias;
    sqlite3* m_bd;
};

// SQLITE_TRANSIENT makes SQLite take its own copy of the bytes during the call, which is what lets
// callers pass temporaries such as nombreDeclarante().toUtf8().
void texto(sqlite3_stmt* s, int i, const QByteArray& t)
{
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

double euros(qint64 centimos)
{
    return double(centimos) / 100.0;
}

// Rounds to the nearest cent, halves away from zero, because the cast alone truncates: 0.29 * 100
// comes out just under 29 and would give 28, while adding 0.5 first gives 29. Negative amounts
// subtract 0.5 for the same reason, so -10.50 gives -1050.
qint64 centimos(double euros)
{
    return qint64(euros * 100.0 + (euros < 0 ? -0.5 : 0.5));
}

} // namespace

// The fill stores this NIF and the data file's query filters on it. If it changes, databases
// generated earlier no longer match and the query finds no perceptors in them.
QString nifDeclarante()
{
    return QStringLiteral("B12345674");
}

QString nombreDeclarante()
{
    return QStringLiteral("Construcciones Ibáñez, S.A.");
}

// Leaves a new database at destino, replacing what was there. A false return can leave a partly
// filled file behind, so the caller should fill under a temporary name and rename it only on
// success, as the benchmark does.
bool booLlenarBaseDatos(const QString& destino, int n, std::uint32_t semilla, QString& error)
{
    QDir().mkpath(QFileInfo(destino).path());
    // QFile::copy refuses to overwrite, so an earlier file has to go first.
    QFile::remove(destino);
    if (!QFile::copy(QStringLiteral(TESVA_PROGRAM_DIR_PATH "/TESVA_BDE.MDB"), destino)) {
        error = QStringLiteral("no se pudo copiar la base de datos a ") + destino;
        return false;
    }
    // The copy takes over the permissions of the installed database, which may be read-only, and
    // the inserts below need to write.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    try {
        auto bd = db::Database::open(destino, true, false);
        sqlite3* h = bd->handle();
        Bloqueo b(h);
        // Without a journal or syncing the inserts run faster, at the price that an interrupted
        // fill leaves a file not to be used. SQLite does not change these settings inside a
        // transaction, so they come before beginTrans.
        sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        bd->beginTrans();
        const QByteArray nifDec = nifDeclarante().toUtf8();
        sqlite3_stmt* persona = b.preparar("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)");
        sqlite3_stmt* declarante =
            b.preparar("INSERT INTO DECLARANTE (NIF, PROVINCIA_COD, EJERCICIO) VALUES (?, 48, 2003)");
        // Only the seven question marks are bound, numbered from 1 in order of appearance:
        // COD_PER, NIF_DEC, NIF, RDTOS_CAP_MOB, BASE_RET_IC, RET and RET_IC. Moving a column or
        // turning a literal into a parameter shifts the numbers used in the loop.
        sqlite3_stmt* perceptor = b.preparar(
            "INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, NOMBRE_REP, PROVINCIA, PROVINCIA_COD, MODALIDAD, "
            "EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, BASE_RET_IC, RET, RET_IC) "
            "VALUES (?, ?, ?, 0, '', 'BIZKAIA', 48, 1, 2003, ?, 0, 0, ?, ?, ?)");
        if (!persona || !declarante || !perceptor) {
            error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        texto(persona, 1, nifDec);
        texto(persona, 2, nombreDeclarante().toUtf8());
        texto(declarante, 1, nifDec);
        if (sqlite3_step(persona) != SQLITE_DONE || sqlite3_step(declarante) != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        sqlite3_reset(persona);
        // Each row takes five draws: two surnames, a first name, the sign and the amount. With the
        // same seed, a smaller n therefore gives the first rows of a larger one; adding or
        // removing a draw changes the rows that follow.
        std::mt19937 azar(semilla);
        for (int i = 0; i < n; ++i) {
            // Consecutive numbers give each perceptor a different NIF number, with eight digits
            // for n up to 90,000,000.
            const QByteArray nif = pmsal::nif(10000000 + i).toUtf8();
            const QByteArray nombre =
                (QString::fromUtf8(kApellidos[azar() % std::size(kApellidos)]) + u' ' +
                 QString::fromUtf8(kApellidos[azar() % std::size(kApellidos)]) + QStringLiteral(", ") +
                 QString::fromUtf8(kNombres[azar() % std::size(kNombres)]))
                    .toUtf8();
            // One base in ten is negative; a negative base withholds nothing.
            const bool negativa = azar() % 10 == 0;
            // In cents, from 1,000 to 10,000,999, that is 10.00 to 100,009.99 euros.
            const qint64 base = 1000 + qint64(azar() % 10000000);
            // 15 per cent in whole cents, with 50 added so that halves round up: a base of 1010
            // gives (15150 + 50) / 100 = 152, where the exact figure is 151.5.
            const qint64 retencion = negativa ? 0 : (base * 15 + 50) / 100;
            texto(persona, 1, nif);
            texto(persona, 2, nombre);
            sqlite3_bind_int(perceptor, 1, i + 1);
            texto(perceptor, 2, nifDec);
            texto(perceptor, 3, nif);
            sqlite3_bind_double(perceptor, 4, euros(negativa ? -base : base));
            sqlite3_bind_double(perceptor, 5, euros(negativa ? -base : base));
            sqlite3_bind_double(perceptor, 6, 15.0);
            sqlite3_bind_double(perceptor, 7, euros(retencion));
            if (sqlite3_step(persona) != SQLITE_DONE || sqlite3_step(perceptor) != SQLITE_DONE) {
                error = QString::fromUtf8(sqlite3_errmsg(h));
                bd->rollback();
                return false;
            }
            // A statement that has been stepped must be reset before it accepts new values, so
            // both are made ready here for the next row.
            sqlite3_reset(persona);
            sqlite3_reset(perceptor);
        }
        bd->commitTrans();
        bd->close();
    } catch (...) {
        error = QStringLiteral("error de la base de datos al llenar ") + destino;
        return false;
    }
    return true;
}

// Reads the perceptors twice, because the declarant's lines come first and need the totals of all
// of them. Summing in one pass and writing in another avoids holding the whole list in memory.
// COD_PER fixes the order of the lines, which is the order the fill inserted them.
bool booEscribirFicheroDatos(const QString& bde, const QString& fichero, QString& error)
{
    try {
        auto bd = db::Database::open(bde, false, true);
        const QString sql = QStringLiteral(
            "SELECT R.NIF, S.NOMBRE, R.RDTOS_CAP_MOB, R.BASE_RET_IC, R.RET, R.RET_IC FROM PERCEPTOR AS R "
            "INNER JOIN PERSONAS AS S ON S.NIF = R.NIF WHERE R.NIF_DEC = ? ORDER BY R.COD_PER");
        const std::vector<rt::Variant> nif{rt::Variant(nifDeclarante())};
        // The sign is taken from the base alone and the amounts are passed on as magnitudes: a
        // base of -123.45 becomes negativa with base 12345. The percentage goes through the same
        // conversion, so 15.0 becomes 1500.
        auto perceptor = [](const db::Cursor& c) {
            pmsal::Perceptor p;
            p.strNif = c.text(0);
            p.strNombre = c.text(1);
            const qint64 rdtos = centimos(c.value(2).toDouble());
            const qint64 base = centimos(c.value(3).toDouble());
            p.negativa = base < 0;
            p.rendimientos = rdtos < 0 ? -rdtos : rdtos;
            p.base = base < 0 ? -base : base;
            p.porcentaje = int(centimos(c.value(4).toDouble()));
            p.retencion = centimos(c.value(5).toDouble());
            return p;
        };
        pmsal::Declaracion d;
        d.strNif = nifDeclarante();
        d.strNombre = nombreDeclarante();
        pmsal::Totales t;
        {
            db::Cursor c = bd->query(sql, nif);
            while (c.next())
                t.sumar(perceptor(c));
        }
        // The text goes to a temporary file that takes the final name only at commit. After a
        // failure the destination is as it was, which matters because the benchmark takes an
        // existing data file as complete and reuses it.
        QSaveFile f(fichero);
        if (!f.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("no se pudo escribir ") + fichero;
            return false;
        }
        bool ok = true;
        for (const QString& l : pmsal::lineasDeclarante(d, t))
            ok = ok && rt::writeLine(f, l);
        db::Cursor c = bd->query(sql, nif);
        while (ok && c.next())
            ok = rt::writeLine(f, pmsal::lineaPerceptor(d, perceptor(c)));
        if (!ok || !f.commit()) {
            error = QStringLiteral("no se pudo escribir ") + fichero;
            return false;
        }
    } catch (...) {
        error = QStringLiteral("error de la base de datos al leer ") + bde;
        return false;
    }
    return true;
}

// Creates the folders before writing, since the parameter file may itself lie under carpeta. The
// data, config and tmp folders are not named in the parameters: ejecutarModulo hands them to the
// process through its environment, so both functions must be given the same carpeta.
bool booEscribirParametros(const QString& fichero, const QString& carpeta, const QString& datos, int copiasInteresado,
                           int copiasAdministracion, const QString& ficheroInternet)
{
    QDir().mkpath(carpeta + QStringLiteral("/disco"));
    QDir().mkpath(carpeta + QStringLiteral("/pdf"));
    QDir().mkpath(carpeta + QStringLiteral("/data/ModImp"));
    QDir().mkpath(carpeta + QStringLiteral("/config"));
    QDir().mkpath(carpeta + QStringLiteral("/tmp"));
    const QString errores = carpeta + QStringLiteral("/ERRORES.TXT");
    {
        // The errors file is created empty, or emptied if a previous run left one.
        QFile e(errores);
        if (!e.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    return rt::writeLines(fichero, {QStringLiteral("[Parametros]"), QStringLiteral("FICHERODATOS=") + datos,
                                    QStringLiteral("FICHEROERRORES=") + errores,
                                    QStringLiteral("FICHEROINTERNET=") + ficheroInternet,
                                    QStringLiteral("COPIASINTERESADO=%1").arg(copiasInteresado),
                                    QStringLiteral("COPIASADMINISTRACION=%1").arg(copiasAdministracion),
                                    QStringLiteral("IMPRESORA=") + carpeta + QStringLiteral("/pdf/forms.pdf"),
                                    QStringLiteral("UNIDAD=") + carpeta + QStringLiteral("/disco"),
                                    QStringLiteral("IDIOMA=C"), QStringLiteral("TIPO_CARACTERES=ANSI")});
}

// Runs the module and waits for at most the given seconds. If it cannot be started, or waiting
// fails, the result comes back with its initial values; after a timeout only the elapsed time is
// filled in. Callers therefore need to look at salida before using the figures.
Ejecucion ejecutarModulo(const QString& parametros, const QString& carpeta, int segundos)
{
    Ejecucion r;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("TESVA_PROGRAM_DIR"), QStringLiteral(TESVA_PROGRAM_DIR_PATH));
    entorno.insert(QStringLiteral("TESVA_DATA_DIR"), carpeta + QStringLiteral("/data"));
    entorno.insert(QStringLiteral("TESVA_CONFIG_DIR"), carpeta + QStringLiteral("/config"));
    entorno.insert(QStringLiteral("TMPDIR"), carpeta + QStringLiteral("/tmp"));
    std::vector<QByteArray> textos;
    for (const QString& v : entorno.toStringList())
        textos.push_back(v.toLocal8Bit());
    // These pointers refer to the bytes held in textos, so that vector must be complete before
    // they are taken and must live until posix_spawn returns. The list ends with a null pointer,
    // as posix_spawn expects.
    std::vector<char*> env;
    for (QByteArray& t : textos)
        env.push_back(t.data());
    env.push_back(nullptr);
    QByteArray programa(TESVA_PROGRAM_FOLDER "/ModImp/XWMODIMP");  // where the main program finds it
    QByteArray argumento = parametros.toLocal8Bit();
    char* argv[] = {programa.data(), argumento.data(), nullptr};

    QElapsedTimer reloj;
    reloj.start();
    // Its standard error to a file: without a screen the module writes its boxes there.
    const QByteArray errores = QFile::encodeName(carpeta + QStringLiteral("/modulo_stderr.txt"));
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int lanzado = posix_spawn(&pid, programa.constData(), &acciones, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&acciones);
    if (lanzado != 0)
        return r;
    int estado = 0;
    rusage uso{};
    for (;;) {
        // wait4 reports the resource use of this one process, so its peak memory is not mixed with
        // that of other children. WNOHANG makes it return 0 while the module is still running,
        // which leaves room for the timeout check.
        const pid_t w = wait4(pid, &estado, WNOHANG, &uso);
        if (w == pid)
            break;
        if (w < 0)
            return r;
        if (reloj.elapsed() > qint64(segundos) * 1000) {
            // After the kill, a blocking wait collects the process so that it does not remain as a
            // zombie.
            kill(pid, SIGKILL);
            wait4(pid, &estado, 0, &uso);
            r.segundos = double(reloj.nsecsElapsed()) / 1e9;
            return r;
        }
        // A pause of 2 ms between checks keeps the waiting from using a whole processor; the
        // measured time can run over by about that much.
        const timespec pausa{0, 2000000};
        nanosleep(&pausa, nullptr);
    }
    // Taken before the error file is read, so that reading is not counted as the module's time.
    r.segundos = double(reloj.nsecsElapsed()) / 1e9;
    r.maxrssKb = uso.ru_maxrss;
    QFile salidaErrores(QFile::decodeName(errores));
    if (salidaErrores.open(QIODevice::ReadOnly)) {
        const QByteArray texto = salidaErrores.readAll();
        std::fwrite(texto.constData(), 1, std::size_t(texto.size()), stderr);
        for (const QByteArray& l : texto.split('\n'))
            if (l.startsWith('['))  // "[title] text", as a box is written there
                r.cajas << QString::fromLocal8Bit(l);
    }
    // An end by signal gives -1, which no normal exit code can equal, so a crash is not mistaken
    // for success.
    r.salida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return r;
}

} // namespace escala
