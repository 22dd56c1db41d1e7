// Saving and restoring a data database the size of 100,000 perceptors, beside copying the
// file and beside zlib's deflate of it. Reports MB/s; peak memory is the process's own. And the
// restore of backups of many small files, up to the 32,767 a header can count, made by the
// backup manager itself: its cost per file stays the same whatever their number.
#include "VentanasFijas.h"
#include "clsGestorCopiaSeguridad.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

namespace {

// A file shaped like a data database: 100,000 perceptor rows of about 200 bytes.
const QString& baseDeDatos(rt::testing::ScratchFolders& s)
{
    static QString ruta;
    if (ruta.isEmpty()) {
        ruta = s.file("datos/TESVA_BDE.mdb");
        QDir().mkpath(s.file("datos"));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < 100000; ++i)
            f.write(QString("B%1%2PERCEPTOR NUMERO %3 APELLIDO%4 NOMBRE %5|2003|%6|%7|0000000|\n")
                        .arg(i % 89999999 + 10000000, 8)
                        .arg(QChar('A' + i % 23))
                        .arg(i)
                        .arg(i % 311)
                        .arg(i % 53)
                        .arg(i * 37 % 1000003)
                        .arg(i * 13 % 99991)
                        .toLatin1()
                        .leftJustified(200, ' '));
    }
    return ruta;
}

rt::testing::ScratchFolders& carpetas()
{
    static rt::testing::ScratchFolders s;
    return s;
}

void Salvar(benchmark::State& state)
{
    auto& s = carpetas();
    const QString bd = baseDeDatos(s);
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = s.file("copia.KDV");
    for (auto _ : state) {
        QFile::remove(v->ruta);
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = s.file("datos");
        g.booAgregarFichero("", "TESVA_BDE.mdb");
        QString f;
        bool c = false;
        if (!g.booSalvar(f, c))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(bd).size());
}

void Restaurar(benchmark::State& state)
{
    auto& s = carpetas();
    const QString bd = baseDeDatos(s);
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = s.file("copia.KDV");
    if (!QFile::exists(v->ruta))
        salvarDatos(s.file("datos"), v);
    for (auto _ : state) {
        QDir(s.file("datos/_bak")).removeRecursively();
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = s.file("datos");
        bool c = false;
        if (!g.booRestaurar(c))
            state.SkipWithError("restore failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(bd).size());
}

// A backup of `n` small files made by the manager, restored into an emptied folder: each name is
// looked for among the folder's entries (a target is found without regard to case).
void RestaurarFicheros(benchmark::State& state)
{
    const int n = int(state.range(0));
    rt::testing::ScratchFolders s;
    const QString datos = s.file("datos");
    QDir().mkpath(datos);
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = s.file("muchos.KDV");
    {
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = datos;
        for (int i = 0; i < n; ++i) {
            const QString nombre = QString("F%1.DAT").arg(i, 5, 10, QChar('0'));
            QFile f(datos + "/" + nombre);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray::number(i).repeated(1 + i % 40));
            g.booAgregarFichero("", nombre);
        }
        QString f;
        bool c = false;
        if (!g.booSalvar(f, c)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        QDir(datos).removeRecursively();
        QDir().mkpath(datos);
        state.ResumeTiming();
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = datos;
        bool c = false;
        if (!g.booRestaurar(c))
            state.SkipWithError("restore failed");
    }
    state.counters["ficheros"] = n;
    state.counters["por_fichero"] = benchmark::Counter(double(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CopiaDelFichero(benchmark::State& state)
{
    auto& s = carpetas();
    const QString bd = baseDeDatos(s);
    for (auto _ : state) {
        QFile::remove(s.file("copia.bin"));
        QFile::copy(bd, s.file("copia.bin"));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(bd).size());
}

void DeflateZlib(benchmark::State& state)
{
    auto& s = carpetas();
    QFile f(baseDeDatos(s));
    f.open(QIODevice::ReadOnly);
    const QByteArray datos = f.readAll();
    for (auto _ : state) {
        uLongf n = compressBound(uLong(datos.size()));
        QByteArray out(int(n), '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(datos.constData()),
                  uLong(datos.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * datos.size());
}
} // namespace

BENCHMARK(Salvar)->Unit(benchmark::kMillisecond);
BENCHMARK(Restaurar)->Unit(benchmark::kMillisecond);
BENCHMARK(RestaurarFicheros)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(CopiaDelFichero)->Unit(benchmark::kMillisecond);
BENCHMARK(DeflateZlib)->Unit(benchmark::kMillisecond);
