// The perceptor list and the print module at scale, each beside its plain baseline. Every
// measured run is a child process that does the work and reports its wall times, its
// footprint before the work (resident size, with freed heap returned and the peak reset) and
// its peak resident size after it (ru_maxrss); the print module is the built program itself,
// whose footprint before the work is the peak of its run on a presentation of one perceptor.
//
//   BM_ListaPerceptores: the perceptor list window of the declarant opened offscreen, moved to
//     its last page (End) and back (Home) with the window's own calls, beside one plain SQLite
//     query per page of the same statement (and, for the opening, the least the list must do:
//     the count of its rows and the first page).
//   BM_ModuloDisquete: the print module with the diskette file and no administration copy,
//     beside copying its data file line by line, and beside the floor of its rules (SueloModulo.h):
//     the least code that checks each line as the print module does and writes the same
//     diskette lines, whose file is checked to be byte for byte the print module's; and beside
//     that floor plus what the print module's own work files cost it (the floor writes the
//     diskette file only): the same bytes copied, written, appended and cut into volumes by
//     the print module's own calls, less a plain read and a plain write of them.
//
// Counters: seconds of each step and of its baseline, their ratio, and the peak-memory growth
// in MB of both with its ratio (each growth taken as at least 1 MB, so that two runs that hold
// next to nothing compare as equal).
//
// Options besides Google Benchmark's: --n=<perceptors> (1,000,000 unless given) and
// --dir=<folder> for the generated data, kept between runs.
#include "OpcionesEscala.h"
#include "SueloModulo.h"
#include "escala_impresion_datos.h"

#include "Entorno.h"
#include "GesSalDat_FicherosSalida.h"
#include "PrincipalFicheros.h"
#include "F_PERCEPTOR_LISTA.h"
#include "ctrlLista.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "testing/BenchmarkBoxes.h"
#include "sqlite/Database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <string>

namespace {

constexpr std::uint32_t kSemilla = 20031231u;
int g_n = 1000000;  // --n=
bool g_fallo = false;  // a run that could not be measured fails the program

void fallar(benchmark::State& state, const std::string& motivo)
{
    g_fallo = true;
    state.SkipWithError(motivo.c_str());
}
QString g_dir;  // --dir=

long maxrssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The footprint before the work: freed heap handed back, the peak reset to what is resident
// now, and that resident size (KB). ru_maxrss after the work less this is what the work added.
long huellaKb()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char linea[256];
        while (std::fgets(linea, sizeof linea, f))
            if (std::strncmp(linea, "VmRSS:", 6) == 0)
                kb = std::atol(linea + 6);
        std::fclose(f);
    }
    return kb;
}

double segundos(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// ---- the children ---------------------------------------------------------------------------

// The program started over a copy of the seeded database, as both list children start.
struct ProgramaIniciado {
    explicit ProgramaIniciado(const QString& bde)
    {
        const QString datos = rt::folders::data() + QStringLiteral("/TESVA_BDE.MDB");
        programa.terminar();
        QFile::remove(datos);
        ok = QFile::copy(bde, datos);
        QFile::setPermissions(datos, QFile::ReadOwner | QFile::WriteOwner);
        ok = ok && programa.iniciar();
    }
    // No box may show, from the first start on.
    bool cajas = (rt::testing::benchmarkBoxes(), true);
    regtest::Programa programa;
    bool ok = false;
};

int argcQt = 1;
char nombreQt[] = "escala_impresion_bench";
char* argvQt[] = {nombreQt, nullptr};

// The list window on the declarant: opened, to its last page, back to its first.
int hijoLista(const QString& bde)
{
    QApplication app(argcQt, argvQt);
    ProgramaIniciado inicio(bde);
    if (!inicio.ok)
        return 3;
    regtest::Programa& programa = inicio.programa;
    F_PERCEPTOR_LISTA ventana(programa.ctx(), nullptr);
    auto declarante = rt::newCollection();
    declarante->add(rt::Variant(escala::nifDeclarante()), QStringLiteral("NIF"));
    declarante->add(rt::Variant(escala::nombreDeclarante()), QStringLiteral("NOMBRE"));
    ventana.Datos->add(rt::Variant(declarante), QStringLiteral("DECLARANTE"));
    QApplication::processEvents();

    const long antes = huellaKb();
    QElapsedTimer t;
    t.start();
    ventana.Form_Load();
    ventana.show();
    QApplication::processEvents();
    const double abrir = segundos(t);
    ctrlLista& l = ventana.lista();
    const int n = l.lngNumRegistros();
    t.restart();
    l.grdLista_KeyUp(35, 0);
    const double ultima = segundos(t);
    const bool okUltima = l.TextMatrix(l.LastRow(), 0) == QString::number(n);
    t.restart();
    l.grdLista_KeyUp(36, 0);
    const double primera = segundos(t);
    const bool okPrimera = l.TextMatrix(l.FirstRow(), 0) == QStringLiteral("1");
    const long despues = maxrssKb();
    const QString sql = l.rsLista() ? l.rsLista()->sql() : QString();
    std::printf("abrir %.6f ultima %.6f primera %.6f filas %d n %d antes %ld despues %ld ok %d\n", abrir, ultima,
                primera, l.LastRow() - l.FirstRow() + 1, n, antes, despues, okUltima && okPrimera ? 1 : 0);
    std::printf("sql %s\n", sql.toUtf8().constData());
    std::fflush(stdout);
    ventana.close();
    return 0;
}

// One plain query of a page: prepared, its rows stepped with every value read as text.
double pagina(sqlite3* h, const QByteArray& sql, int filas, int desde)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* s = nullptr;
    const QByteArray texto = sql + " LIMIT " + QByteArray::number(filas) + " OFFSET " + QByteArray::number(desde);
    if (sqlite3_prepare_v2(h, texto.constData(), -1, &s, nullptr) != SQLITE_OK)
        return -1;
    std::size_t bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            bytes += std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(s, i) ? sqlite3_column_text(s, i)
                                                                                           : reinterpret_cast<const unsigned char*>("")));
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(bytes);
    return segundos(t);
}

// The baseline of the list: the first page, the last page, the first page again; and the
// floor of the opening, the count of the rows and the first page.
int hijoListaBase(const QString& bde, const QByteArray& sql, const QByteArray& sinOrden, int filas, int n)
{
    // Started the same way as the list's child, then the plain queries on the same data.
    QApplication app(argcQt, argvQt);
    ProgramaIniciado inicio(bde);
    if (!inicio.ok)
        return 3;
    QApplication::processEvents();
    const long antes = huellaKb();
    auto bd = db::Database::open(rt::folders::data() + QStringLiteral("/TESVA_BDE.MDB"), false, true);
    sqlite3* h = bd->handle();
    const double primera1 = pagina(h, sql, filas, 0);
    const double ultima = pagina(h, sql, filas, std::max(0, n - filas));
    const double primera = pagina(h, sql, filas, 0);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, ("SELECT COUNT(*) FROM (" + sinOrden + ")").constData(), -1, &s, nullptr);
    int cuenta = 0;
    if (s && sqlite3_step(s) == SQLITE_ROW)
        cuenta = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    const double suelo = segundos(t) + pagina(h, sql, filas, 0);
    const long despues = maxrssKb();
    std::printf("abrir %.6f ultima %.6f primera %.6f suelo %.6f n %d antes %ld despues %ld ok %d\n", primera1, ultima,
                primera, suelo, cuenta, antes, despues, cuenta == n ? 1 : 0);
    return 0;
}

// The baseline of the print module: its data file copied line by line.
int hijoCopia(const char* origen, const char* destino)
{
    const long antes = huellaKb();
    QElapsedTimer t;
    t.start();
    std::ifstream in(origen, std::ios::binary);
    std::ofstream out(destino, std::ios::binary | std::ios::trunc);
    std::string linea;
    long lineas = 0;
    while (std::getline(in, linea)) {
        out << linea << '\n';
        ++lineas;
    }
    out.close();
    const double s = segundos(t);
    std::printf("segundos %.6f lineas %ld antes %ld despues %ld ok %d\n", s, lineas, antes, maxrssKb(),
                out ? 1 : 0);
    return 0;
}

// The floor of the print module: its rules on each line of the data file, into one diskette file.
int hijoSuelo(const char* origen, const char* destino, const char* origenFichero, const char* sello)
{
    const long antes = huellaKb();
    QElapsedTimer t;
    t.start();
    const escala::ResultadoSuelo r =
        escala::sueloModulo(QString::fromLocal8Bit(origen), QString::fromLocal8Bit(destino), origenFichero, sello,
                            QStringLiteral(TESVA_PROGRAM_DIR_PATH) + QStringLiteral("/ModImp"));
    const double s = segundos(t);
    if (!r.ok)
        std::fprintf(stderr, "floor: %s\n", r.motivo.toUtf8().constData());
    std::printf("segundos %.6f lineas %ld antes %ld despues %ld ok %d\n", s, r.lineas, antes, maxrssKb(), r.ok ? 1 : 0);
    return 0;
}

// What the print module's work files cost it beyond the floor, on the floor's diskette file
// (the same bytes as the print module's): its copy of the data file; the diskette lines
// written one by one into a declaration's work file, that file appended to the
// presentation's, and that one cut into volumes through a work file of a volume at a time.
// Less what the floor does with the same bytes too: one read of the lines and one write of
// the file, unsynced as the floor writes it (taken as a block copy, which reads it as well:
// the cost is not overstated). The print module's copies and volumes are synced to the disk
// before they replace the earlier ones, and that is counted.
int hijoTrabajo(const char* origen, const char* disquete, const char* carpeta)
{
    const QString c = QString::fromLocal8Bit(carpeta);
    QDir(c).removeRecursively();
    QDir().mkpath(c + QStringLiteral("/tmp"));
    QDir().mkpath(c + QStringLiteral("/disco"));
    qputenv("TMPDIR", QFile::encodeName(c + QStringLiteral("/tmp")));
    const QString lineas = QString::fromLocal8Bit(disquete);
    const QString declaracion = c + QStringLiteral("/KDD_DECLARACION.TMP");
    const QString presentacion = c + QStringLiteral("/KDD_PRESENTACION.TMP");
    const long antes = huellaKb();
    bool ok = true;
    auto leerLineas = [&](auto&& cadaLinea) {
        QFile f(lineas);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        rt::LineReader lector(f);
        QString l;
        while (lector.next(l))
            if (!cadaLinea(l))
                return false;
        return true;
    };
    QElapsedTimer t;
    // What the floor does too: the lines read, the file written once.
    t.start();
    long n = 0;
    ok = leerLineas([&](const QString&) { return ++n > 0; }) && ok;
    const double lectura = segundos(t);
    t.restart();
    {
        QFile de(lineas);
        QFile a(c + QStringLiteral("/COPIA_UNICA.TXT"));
        ok = de.open(QIODevice::ReadOnly) && a.open(QIODevice::WriteOnly) && ok;
        while (ok && !de.atEnd()) {
            const QByteArray b = de.read(1 << 20);
            ok = a.write(b) == b.size();
        }
        ok = a.flush() && ok;
    }
    const double escritura = segundos(t);
    QFile::remove(c + QStringLiteral("/COPIA_UNICA.TXT"));
    // The print module's.
    t.restart();
    ok = rt::copyReplacing(QString::fromLocal8Bit(origen), c + QStringLiteral("/KDVDAT.TXT")) && ok;
    const double copiaDatos = segundos(t);
    t.restart();
    {
        Principal::AnexoRegistros anexo(declaracion);
        anexo.Agrupar();
        ok = leerLineas([&](const QString& l) { return anexo.booAgregar(l); }) && anexo.booVaciar() && ok;
    }
    const double registros = segundos(t);
    t.restart();
    ok = Principal::AgregarFichero(declaracion, presentacion) && ok;
    const double agregado = segundos(t);
    t.restart();
    GesSalDat::clsFicherosSalida salida;
    salida.strFicheroDisco = presentacion;
    salida.strFicheroSalida = QStringLiteral("SE2003");
    salida.strIdioma = QStringLiteral("C");
    std::int16_t discos = 0;
    ok = salida.booMostrar(discos, c + QStringLiteral("/disco")) && salida.BooAceptar && ok;
    const double volumenes = segundos(t);
    const double trabajo = copiaDatos + (registros - lectura) + agregado + (volumenes - escritura);
    std::printf("segundos %.6f copia_datos %.6f registros %.6f agregado %.6f volumenes %.6f lectura %.6f "
                "escritura %.6f lineas %ld antes %ld despues %ld ok %d\n",
                trabajo, copiaDatos, registros, agregado, volumenes, lectura, escritura, n, antes, maxrssKb(),
                ok ? 1 : 0);
    return 0;
}

// A child's boxes, as the last line of its report: the parent fails the benchmark with them.
int informarCajas(int estado)
{
    const QString cajas = rt::testing::benchmarkBoxes().take();
    if (cajas.isEmpty())
        return estado;
    std::printf("cajas %s\n", cajas.toUtf8().constData());
    std::fflush(stdout);
    return 4;
}

int hijo(int argc, char** argv)
{
    const std::string tipo = argc > 2 ? argv[2] : "";
    if (tipo == "lista" && argc > 3)
        return informarCajas(hijoLista(QString::fromLocal8Bit(argv[3])));
    if (tipo == "lista_base" && argc > 7)
        return informarCajas(
            hijoListaBase(QString::fromLocal8Bit(argv[3]), argv[4], argv[5], std::atoi(argv[6]), std::atoi(argv[7])));
    if (tipo == "copia" && argc > 4)
        return hijoCopia(argv[3], argv[4]);
    if (tipo == "suelo" && argc > 6)
        return hijoSuelo(argv[3], argv[4], argv[5], argv[6]);
    if (tipo == "trabajo" && argc > 5)
        return informarCajas(hijoTrabajo(argv[3], argv[4], argv[5]));
    return 64;
}

// ---- the parent -----------------------------------------------------------------------------

using Informe = std::map<std::string, std::string>;

// Runs this program as a child with the arguments; its report as name/value pairs.
Informe correrHijo(const QStringList& argumentos, QString* sql = nullptr)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    p.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), QStringList{QStringLiteral("--hijo")} + argumentos);
    p.waitForFinished(-1);
    Informe r;
    const QList<QByteArray> lineas = p.readAllStandardOutput().split('\n');
    for (const QByteArray& l : lineas) {
        if (l.startsWith("sql ")) {
            if (sql)
                *sql = QString::fromUtf8(l.mid(4));
            continue;
        }
        if (l.startsWith("cajas ")) {
            r["cajas"] = l.mid(6).toStdString();
            continue;
        }
        const QList<QByteArray> t = l.simplified().split(' ');
        for (int i = 0; i + 1 < t.size(); i += 2)
            r[t[i].toStdString()] = t[i + 1].toStdString();
    }
    if (r.count("cajas"))
        r["ok"] = "0";
    if (p.exitCode() != 0 || !r.count("ok"))
        std::cerr << "child " << argumentos.join(u' ').toStdString() << " failed: " << p.readAllStandardError().toStdString()
                  << '\n';
    return r;
}

double num(const Informe& r, const char* k)
{
    const auto i = r.find(k);
    return i == r.end() ? 0.0 : std::atof(i->second.c_str());
}

double mb(double kb)
{
    return std::max(1.0, kb / 1024.0);
}

QString bdePara(int n)
{
    return g_dir + QStringLiteral("/TESVA_BDE_%1.MDB").arg(n);
}

QString datosPara(int n)
{
    return g_dir + QStringLiteral("/DATOS_%1.TXT").arg(n);
}

// The data of n perceptors, generated once and kept.
bool preparar(int n, benchmark::State& state)
{
    QDir().mkpath(g_dir);
    QString error;
    if (!QFile::exists(bdePara(n))) {
        const QString tmp = bdePara(n) + QStringLiteral(".tmp");
        if (!escala::booLlenarBaseDatos(tmp, n, kSemilla, error) || !QFile::rename(tmp, bdePara(n))) {
            fallar(state, error.toStdString());
            return false;
        }
    }
    if (!QFile::exists(datosPara(n)) && !escala::booEscribirFicheroDatos(bdePara(n), datosPara(n), error)) {
        fallar(state, error.toStdString());
        return false;
    }
    return true;
}

void BM_ListaPerceptores(benchmark::State& state)
{
    if (!preparar(g_n, state))
        return;
    for (auto _ : state) {
        QString sql;
        const Informe lista = correrHijo({QStringLiteral("lista"), bdePara(g_n)}, &sql);
        QString sinOrden = sql;
        const int o = sinOrden.lastIndexOf(QStringLiteral(" order by "));
        if (o > 0)
            sinOrden.truncate(o);
        const Informe base = correrHijo({QStringLiteral("lista_base"), bdePara(g_n), sql, sinOrden,
                                         QString::fromStdString(lista.count("filas") ? lista.at("filas") : "1"),
                                         QString::number(g_n)});
        if (num(lista, "ok") != 1 || num(base, "ok") != 1 || num(lista, "n") != g_n) {
            std::string motivo = "the list or its baseline did not show the expected rows";
            for (const Informe* r : {&lista, &base})
                if (r->count("cajas"))
                    motivo += "; " + r->at("cajas");
            fallar(state, motivo);
            return;
        }
        state.SetIterationTime(num(lista, "abrir") + num(lista, "ultima") + num(lista, "primera"));
        for (const char* k : {"abrir", "ultima", "primera"}) {
            state.counters[std::string(k) + "_s"] = num(lista, k);
            state.counters[std::string(k) + "_base_s"] = num(base, k);
            state.counters[std::string(k) + "_ratio"] = num(lista, k) / std::max(1e-9, num(base, k));
        }
        state.counters["abrir_suelo_s"] = num(base, "suelo");
        state.counters["abrir_suelo_ratio"] = num(lista, "abrir") / std::max(1e-9, num(base, "suelo"));
        const double m = num(lista, "despues") - num(lista, "antes");
        const double mbase = num(base, "despues") - num(base, "antes");
        state.counters["mem_MB"] = m / 1024.0;
        state.counters["mem_base_MB"] = mbase / 1024.0;
        state.counters["mem_ratio"] = mb(m) / mb(mbase);
    }
}

// The volumes of a run's diskette file, in the order of their names.
QStringList volumenes(const QString& carpeta)
{
    QStringList r;
    const QDir d(carpeta);
    for (const QString& n : d.entryList(QDir::Files, QDir::Name))
        r << d.filePath(n);
    return r;
}

// True when the file holds the volumes one after the other, read a block at a time (the
// children's peak memory would count whatever this process held when it started them).
bool igualQueVolumenes(const QString& fichero, const QStringList& volumenes)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QString& v : volumenes) {
        QFile g(v);
        if (!g.open(QIODevice::ReadOnly))
            return false;
        while (!g.atEnd()) {
            const QByteArray a = g.read(1 << 20);
            if (a.isEmpty() || f.read(a.size()) != a)
                return false;
        }
    }
    return f.atEnd();
}

// The text of a field of the declarant's line "1", the first of a diskette file.
QByteArray campoDeclarante(const QStringList& volumenes, const char* campo)
{
    static const std::vector<escala::DisposicionSuelo> lista =
        escala::leerDisposiciones(QStringLiteral(TESVA_PROGRAM_DIR_PATH) + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"));
    const escala::DisposicionSuelo* d = escala::disposicion(lista, "1");
    const escala::CampoSuelo* c = d ? d->campo(campo) : nullptr;
    QFile f(volumenes.value(0));
    if (!c || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray l = f.readLine();
    return l.startsWith('1') ? l.mid(c->desde, c->longitud) : QByteArray();
}

void BM_ModuloDisquete(benchmark::State& state)
{
    if (!preparar(g_n, state) || !preparar(1, state))
        return;
    const QString carpeta = g_dir + QStringLiteral("/modulo");
    for (auto _ : state) {
        QDir(carpeta).removeRecursively();
        // The footprint before the work: the same program on one perceptor.
        const QString par = carpeta + QStringLiteral("/PARAMETROS.INI");
        escala::booEscribirParametros(par, carpeta, datosPara(1), 0, 0, QString());
        const escala::Ejecucion vacia = escala::ejecutarModulo(par, carpeta, 3600);
        QDir(carpeta).removeRecursively();
        escala::booEscribirParametros(par, carpeta, datosPara(g_n), 0, 0, QString());
        const escala::Ejecucion llena = escala::ejecutarModulo(par, carpeta, 3600);
        const bool disco = !QDir(carpeta + QStringLiteral("/disco")).entryList(QDir::Files).isEmpty();
        const Informe copia =
            correrHijo({QStringLiteral("copia"), datosPara(g_n), carpeta + QStringLiteral("/COPIA.TXT")});
        if (!vacia.cajas.isEmpty() || !llena.cajas.isEmpty()) {
            fallar(state, "the print module showed boxes: " + (vacia.cajas + llena.cajas).join(u'\n').toStdString());
            return;
        }
        if (vacia.salida != 0 || llena.salida != 0 || !disco || num(copia, "ok") != 1) {
            fallar(state, "the print module did not end with its diskette file");
            return;
        }
        // The floor, with the origin and the seal the run gave its declarant's line.
        const QStringList disquete = volumenes(carpeta + QStringLiteral("/disco"));
        const QString suelo = carpeta + QStringLiteral("/SUELO.TXT");
        const Informe s = correrHijo({QStringLiteral("suelo"), datosPara(g_n), suelo,
                                      QString::fromLatin1(campoDeclarante(disquete, "ORIGEN_FIC")),
                                      QString::fromLatin1(campoDeclarante(disquete, "SELLO"))});
        if (num(s, "ok") != 1 || !igualQueVolumenes(suelo, disquete)) {
            fallar(state, "the floor did not write the print module's diskette file");
            return;
        }
        // The floor's diskette file through the print module's work files, into volumes again.
        const QString trabajo = carpeta + QStringLiteral("/trabajo");
        const Informe w = correrHijo({QStringLiteral("trabajo"), datosPara(g_n), suelo, trabajo});
        if (num(w, "ok") != 1 || !igualQueVolumenes(suelo, volumenes(trabajo + QStringLiteral("/disco")))) {
            fallar(state, "the work files' measure did not give the diskette file again" +
                              (w.count("cajas") ? "; " + w.at("cajas") : std::string()));
            return;
        }
        QDir(trabajo).removeRecursively();
        state.SetIterationTime(llena.segundos);
        state.counters["modulo_s"] = llena.segundos;
        state.counters["copia_s"] = num(copia, "segundos");
        state.counters["tiempo_ratio"] = llena.segundos / std::max(1e-9, num(copia, "segundos"));
        state.counters["suelo_s"] = num(s, "segundos");
        state.counters["suelo_ratio"] = num(s, "segundos") / std::max(1e-9, num(copia, "segundos"));
        state.counters["modulo_suelo_ratio"] = llena.segundos / std::max(1e-9, num(s, "segundos"));
        state.counters["trabajo_s"] = num(w, "segundos");
        state.counters["trabajo_copia_datos_s"] = num(w, "copia_datos");
        state.counters["trabajo_registros_s"] = num(w, "registros") - num(w, "lectura");
        state.counters["trabajo_agregado_s"] = num(w, "agregado");
        state.counters["trabajo_volumenes_s"] = num(w, "volumenes") - num(w, "escritura");
        state.counters["modulo_suelo_trabajo_ratio"] =
            llena.segundos / std::max(1e-9, num(s, "segundos") + num(w, "segundos"));
        const double m = double(llena.maxrssKb - vacia.maxrssKb);
        const double mbase = num(copia, "despues") - num(copia, "antes");
        state.counters["mem_MB"] = m / 1024.0;
        state.counters["mem_base_MB"] = mbase / 1024.0;
        state.counters["mem_ratio"] = mb(m) / mb(mbase);
        const double msuelo = num(s, "despues") - num(s, "antes");
        state.counters["mem_suelo_MB"] = msuelo / 1024.0;
        state.counters["mem_suelo_ratio"] = mb(m) / mb(msuelo);
    }
}

} // namespace

BENCHMARK(BM_ListaPerceptores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuloDisquete)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0)
        return hijo(argc, argv);
    escala::Opciones o;
    o.dir = QStringLiteral(TESVA_ESCALA_DIR);
    if (!escala::leerOpciones(argc, argv, o, std::numeric_limits<int>::max()))
        return 1;
    g_n = int(o.n);
    g_dir = o.dir;
    const int estado = rt::testing::runBenchmarks(argc, argv);
    return g_fallo ? 1 : estado;
}
