/*
 * Runs each measured work in a fresh process and hands its figures to Google Benchmark. In the
 * parent, principal reads the options and starts the benchmarks; ejecutar makes sure the data file
 * exists, starts this program again and reads one line of tab-separated results from a pipe. In
 * the child, principal finds the hidden argument and ejecutarEncargoHijo looks the work up by
 * name, so both sides depend on the same registrations. The folder, the data file and the prepared
 * database are made at first use and kept in globals of the parent. A failure noted there turns
 * the exit status to 1.
 */
#include "MedidaEscala.h"

#include "GeneradorEscala.h"
#include "OpcionesEscala.h"
#include "testing/BenchmarkBoxes.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace escala {

namespace {

const char kArgumentoHijo[] = "--escala-trabajo";
constexpr std::uint32_t kSemilla = 2003;

// The map lives inside the function so that it exists at the first registration, even one made
// while another source's globals are being initialised.
std::map<QString, Trabajo>& trabajos()
{
    static std::map<QString, Trabajo> t;
    return t;
}

// Passed as argv[0] only; what execv starts is /proc/self/exe.
QByteArray g_programa;
bool g_fallo = false;
std::int64_t g_perceptores = 1000000;
QString g_dir;                            // --dir=: where the working folder is made
// Owns the folder: resetting the pointer deletes the folder with what it holds.
std::unique_ptr<QTemporaryDir> g_carpeta;
QString g_fichero;
QString g_preparada;
bool g_preparadaIntentada = false;

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:"); -1 when unknown.
double kbEstado(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line "VmRSS:   51200 kB" loses its label and outer blanks, and the part before the next
    // blank gives 51200.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qsizetype(std::strlen(campo))).trimmed().split(' ').first().toDouble();
    return -1;
}
double kbMaxRss()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss);
}

// write may take only part of the bytes or be interrupted by a signal, so the loop goes on from
// hecho until all are sent.
bool escribirTodo(int fd, const QByteArray& b)
{
    qsizetype hecho = 0;
    while (hecho < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

// Tabs part the fields of the result and a line break ends it, so the message may hold neither.
QByteArray sinSaltos(QString t)
{
    return t.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' ')).toUtf8();
}

// In the child: runs the work and writes "correct seconds kbBefore kbPeak message" to fd. A
// message box shown during the work fails it with the boxes' texts.
int ejecutarEncargoHijo(const Encargo& e, int fd)
{
    Cronometro c;
    QString motivo;
    bool ok = false;
    rt::testing::benchmarkBoxes();
    auto t = trabajos().find(e.trabajo);
    if (t == trabajos().end())
        motivo = QStringLiteral("trabajo desconocido: ") + e.trabajo;
    else
        ok = t->second(e, c, motivo);
    const QString cajas = rt::testing::benchmarkBoxes().take();
    if (!cajas.isEmpty()) {
        ok = false;
        motivo = (motivo.isEmpty() ? QString() : motivo + QStringLiteral("; ")) + e.trabajo + QStringLiteral(": ") + cajas;
    }
    // Only terminar sets correcto, so a work that returns true without having timed itself fails
    // here instead of reporting zero seconds.
    if (ok && !c.medida().correcto) {
        ok = false;
        motivo = QStringLiteral("el trabajo no se cronometró");
    }
    const Medida& m = c.medida();
    const QByteArray linea = QByteArray(ok ? "1" : "0") + '\t' + QByteArray::number(m.segundos, 'g', 9) + '\t' +
                             QByteArray::number(m.kbAntes, 'f', 0) + '\t' + QByteArray::number(m.kbPico, 'f', 0) +
                             '\t' + sinSaltos(motivo) + '\n';
    // The parent asks for both the leading 1 and exit status 0, so a result that could not be sent
    // whole also counts as failed.
    return escribirTodo(fd, linea) && ok ? 0 : 1;
}

} // namespace

void Cronometro::empezar()
{
    // The peak counts from here: the process's high-water mark goes back to its present size.
    // (ru_maxrss alone would also keep the peak of the parent image the child was forked from.)
    QFile borrar(QStringLiteral("/proc/self/clear_refs"));
    if (borrar.open(QIODevice::WriteOnly))
        borrar.write("5");
    borrar.close();
    // Read after the reset and before the clock starts, so neither step is timed; terminar
    // subtracts this figure from the peak.
    const double rss = kbEstado("VmRSS:");
    m_medida.kbAntes = rss >= 0 ? rss : kbMaxRss();
    m_empezado = true;
    m_reloj.start();
}

void Cronometro::terminar()
{
    // The first end counts: a second call, or one without empezar, changes nothing.
    if (!m_empezado || m_terminado)
        return;
    // The clock is read first, to keep the reading of /proc out of the time.
    m_medida.segundos = double(m_reloj.nsecsElapsed()) / 1e9;
    const double hwm = kbEstado("VmHWM:");
    const double pico = hwm >= 0 ? hwm : kbMaxRss();
    m_medida.kbPico = std::max(0.0, pico - m_medida.kbAntes);
    m_medida.correcto = true;
    m_terminado = true;
}

// The constant result lets a source register its work from the initialiser of a global. A name
// registered twice keeps the later work.
bool registrarTrabajo(const char* nombre, Trabajo trabajo)
{
    trabajos()[QString::fromLatin1(nombre)] = std::move(trabajo);
    return true;
}

std::int64_t perceptores()
{
    return g_perceptores;
}

QString carpetaTrabajo()
{
    // A folder that could not be made is noted once: the object stays, so later calls do not try
    // again.
    if (!g_carpeta) {
        const QString base = g_dir.isEmpty() ? QDir::tempPath() : g_dir;
        QDir().mkpath(base);
        g_carpeta = std::make_unique<QTemporaryDir>(base + QStringLiteral("/escala-XXXXXX"));
        if (!g_carpeta->isValid())
            anotarFallo(QStringLiteral("no se pudo crear la carpeta de trabajo en ") + base);
    }
    return g_carpeta->path();
}

QString ficheroDatos()
{
    // The name stays empty after a failure, so the next call tries again; ejecutar gives up on an
    // empty name.
    if (g_fichero.isEmpty()) {
        const QString f = carpetaTrabajo() + QStringLiteral("/perceptores.txt");
        QString error;
        if (escribirFichero(f, g_perceptores, kSemilla, &error))
            g_fichero = f;
        else
            anotarFallo(error);
    }
    return g_fichero;
}

QString baseDatosPreparada()
{
    if (!g_preparadaIntentada) {
        // Set before the attempt, so a failed preparation is not repeated and later calls return
        // an empty name.
        g_preparadaIntentada = true;
        const Medida m = ejecutar(QStringLiteral("preparar"));
        const QString f = carpetaTrabajo() + QStringLiteral("/TESVA_BDE.MDB");
        if (m.correcto && QFileInfo(f).isFile())
            g_preparada = f;
        else
            anotarFallo(QStringLiteral("preparar: ") + m.mensaje);
    }
    return g_preparada;
}

Medida ejecutar(const QString& trabajo)
{
    Medida m;
    const QString fichero = ficheroDatos();
    if (fichero.isEmpty()) {
        m.mensaje = QStringLiteral("sin fichero de datos");
        return m;
    }
    int tubo[2];
    if (pipe(tubo) != 0) {
        m.mensaje = QStringLiteral("pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return m;
    }
    // Seven arguments, the count principal looks for. The pipe's descriptor can travel as a number
    // because it stays open across execv.
    const QByteArray args[] = {g_programa,         QByteArray(kArgumentoHijo),         trabajo.toUtf8(),
                               QByteArray::number(tubo[1]), QFile::encodeName(fichero),
                               QFile::encodeName(carpetaTrabajo()), QByteArray::number(qlonglong(g_perceptores))};
    // These pointers look into args, which must live until execv. They are gathered before fork,
    // so the child allocates nothing before it is replaced.
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(tubo[0]);
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _exit skips the destructors of globals, one of which
        // would delete the parent's folder. The parent then finds no result and a status of 32512,
        // which is 127 * 256.
        _exit(127);
    }
    ::close(tubo[1]);
    // The parent closed its write end above, as otherwise read would never report the end. Reading
    // comes before waitpid so that a child cannot block on a full pipe.
    QByteArray salida;
    if (pid > 0) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(tubo[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            salida.append(buf, n);
        }
    }
    ::close(tubo[0]);
    int estado = 0;
    if (pid > 0)
        while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
    // trimmed also takes the tab before an empty message, so a result without one has four fields
    // and one with a message five.
    const QList<QByteArray> campos = salida.trimmed().split('\t');
    if (pid < 0) {
        m.mensaje = QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (campos.size() < 4) {
        m.mensaje = QStringLiteral("el proceso de '%1' terminó sin resultado (estado %2)").arg(trabajo).arg(estado);
    } else {
        m.correcto = campos[0] == "1" && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
        m.segundos = campos[1].toDouble();
        m.kbAntes = campos[2].toDouble();
        m.kbPico = campos[3].toDouble();
        m.mensaje = campos.size() > 4 ? QString::fromUtf8(campos[4]) : QString();
        if (!m.correcto && m.mensaje.isEmpty())
            m.mensaje = QStringLiteral("el proceso de '%1' falló (estado %2)").arg(trabajo).arg(estado);
    }
    return m;
}

void anotarFallo(const QString& motivo)
{
    g_fallo = true;
    std::fprintf(stderr, "escala: %s\n", qPrintable(motivo));
}

void informar(benchmark::State& state, const Medida& camino, const Medida& base)
{
    if (!camino.correcto || !base.correcto) {
        const QString motivo = !camino.correcto ? camino.mensaje : base.mensaje;
        anotarFallo(motivo);
        state.SkipWithError(motivo.toStdString().c_str());
        return;
    }
    // Counts only for a benchmark registered with manual time, since the work ran in another
    // process.
    state.SetIterationTime(camino.segundos);
    // Kilobytes of 1024 bytes to megabytes of a million: 250000 kB gives 256 MB.
    const double mb = 1024.0 / 1e6;
    state.counters["seconds"] = camino.segundos;
    state.counters["baseline_seconds"] = base.segundos;
    // A ratio below 1 means the path is faster: 12 s against 48 s gives 0.25. A baseline of zero
    // gives 0 instead of a division by zero.
    state.counters["time_ratio"] = base.segundos > 0 ? camino.segundos / base.segundos : 0;
    state.counters["peak_MB"] = camino.kbPico * mb;
    state.counters["baseline_peak_MB"] = base.kbPico * mb;
    state.counters["mem_ratio"] = base.kbPico > 0 ? camino.kbPico / base.kbPico : 0;
    state.counters["footprint_MB"] = camino.kbAntes * mb;
    state.counters["perceptors"] = double(g_perceptores);
}

void informarSuelo(benchmark::State& state, const Medida& camino, const Medida& suelo, const Medida& base)
{
    if (!suelo.correcto) {
        anotarFallo(suelo.mensaje);
        state.SkipWithError(suelo.mensaje.toStdString().c_str());
        return;
    }
    // informar already reports these two failures, so here the floor's counters are just left out.
    if (!camino.correcto || !base.correcto)
        return;
    state.counters["floor_seconds"] = suelo.segundos;
    state.counters["floor_ratio"] = base.segundos > 0 ? suelo.segundos / base.segundos : 0;
    state.counters["path_floor_ratio"] = suelo.segundos > 0 ? camino.segundos / suelo.segundos : 0;
    state.counters["floor_peak_MB"] = suelo.kbPico * 1024.0 / 1e6;
    state.counters["floor_mem_ratio"] = base.kbPico > 0 ? suelo.kbPico / base.kbPico : 0;
    state.counters["path_floor_mem_ratio"] = suelo.kbPico > 0 ? camino.kbPico / suelo.kbPico : 0;
}

int principal(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "offscreen");
    if (argc == 7 && std::strcmp(argv[1], kArgumentoHijo) == 0) {
        QApplication app(argc, argv);
        Encargo e;
        e.trabajo = QString::fromUtf8(argv[2]);
        const int fd = std::atoi(argv[3]);
        e.fichero = QFile::decodeName(argv[4]);
        e.carpeta = QFile::decodeName(argv[5]);
        e.perceptores = std::atoll(argv[6]);
        // Makes perceptores() give the work the parent's number, as the child does not read --n=.
        g_perceptores = e.perceptores;
        return ejecutarEncargoHijo(e, fd);
    }
    g_programa = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath());
    Opciones o;
    if (!leerOpciones(argc, argv, o))
        return 2;
    g_perceptores = o.n;
    g_dir = o.dir;
    const int estado = rt::testing::runBenchmarks(argc, argv);
    // The folder goes only now, when no benchmark can need its files any more.
    g_carpeta.reset();
    return g_fallo ? 1 : estado;
}

} // namespace escala
