// The list control over large results: a whole load beside a plain read of the same rows,
// one page step at 1,000 and at 100,000 rows, a next search, and the moves to the end of an
// ordered list of 1,000,000 rows (End, the bar at its bottom, a page near the end, the bar at
// the middle, the bar at positions all over it) beside the move to its first page, the pages on
// from its middle beside those at its start, and the reading of the list's anchor rows.
#include "ctrlLista.h"

#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

struct Datos {
    QTemporaryDir dir;
    db::DatabaseRef lectura, escritura;
};

Datos& datos(int filas)
{
    static std::map<int, std::unique_ptr<Datos>> cache;
    auto& d = cache[filas];
    if (d)
        return *d;
    d = std::make_unique<Datos>();
    d->lectura = db::Database::create(d->dir.filePath(QStringLiteral("BDL.db")));
    d->escritura = db::Database::create(d->dir.filePath(QStringLiteral("BDE.db")));
    d->lectura->execute(QStringLiteral(
        "CREATE TABLE DefGListas (dgNombre TEXT, dgPosicion INTEGER, dgAlineacion TEXT, dgMaxLong INTEGER, "
        "dgAncho INTEGER, dgOrigenDato TEXT, dgTipoDato TEXT, dgTabla TEXT, dgClave TEXT, dgTextoCAS TEXT, "
        "dgTextoEUS TEXT);"
        "INSERT INTO DefGListas VALUES ('L', 1, '', 10, 1200, 'NIF', 'STR', 'PERCEPTOR', 'X', 'NIF', 'IFZ');"
        "INSERT INTO DefGListas VALUES ('L', 2, '', 40, 2500, 'NOMBRE', 'STR', 'PERCEPTOR', '', 'Nombre', 'Izena');"
        "INSERT INTO DefGListas VALUES ('L', 3, '', 0, 1500, 'IMPORTE', 'IMP', 'PERCEPTOR', '', 'Importe', 'Z');"
        "INSERT INTO DefGListas VALUES ('L', 4, '', 0, 1000, 'FECHA', 'FE', 'PERCEPTOR', '', 'Fecha', 'Data')"));
    d->escritura->execute(QStringLiteral("CREATE TABLE PERCEPTOR (NIF TEXT, NOMBRE TEXT, IMPORTE REAL, FECHA TEXT)"));
    sqlite3_exec(d->escritura->handle(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d->escritura->handle(), "INSERT INTO PERCEPTOR VALUES (?, ?, ?, '2003-05-01')", -1, &st, nullptr);
    static const char* const nombres[] = {"PEREZ", "ANABEL", "GOMEZ", "Ana María", "LOPEZ", "MARIANA", "O'NEIL"};
    for (int i = 1; i <= filas; ++i) {
        const QByteArray nif = QStringLiteral("%1A").arg(i, 8, 10, QChar(u'0')).toUtf8();
        sqlite3_bind_text(st, 1, nif.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nombres[i % 7], -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, i * 10.25);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The perceptor table's own index on the NIF, which serves the lists' order.
    sqlite3_exec(d->escritura->handle(), "CREATE INDEX PERCEPTOR_NIF ON PERCEPTOR (NIF)", nullptr, nullptr, nullptr);
    sqlite3_exec(d->escritura->handle(), "COMMIT", nullptr, nullptr, nullptr);
    return *d;
}

std::unique_ptr<ctrlLista> control(Datos& d)
{
    auto c = std::make_unique<ctrlLista>();
    PropiedadesLista p;
    p.escribir(QStringLiteral("HeightLista"), std::int32_t(3890), std::int32_t(1700));
    c->ReadProperties(p);
    c->setBDRead(d.lectura);
    c->setBDWrite(d.escritura);
    c->ConfigurarLista(QStringLiteral("L"));
    c->setFicheroINI(d.dir.filePath(QStringLiteral("TESVA.INI")));
    return c;
}

// The control over the rows in the perceptor list's order (NIF, then name), loaded, with its
// anchor rows read (as the program reads them while idle) unless `anclas` is false.
std::unique_ptr<ctrlLista> controlOrdenado(Datos& d, bool anclas = true)
{
    auto c = control(d);
    auto orden = rt::newCollection();
    c->booEstablecerOrden(QStringLiteral("NIF"), orden, QStringLiteral("ASC"));
    c->booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("ASC"));
    c->CargarDatos();
    while (anclas && !c->rsLista()->anclar(std::chrono::milliseconds(8))) {
    }
    return c;
}

void BM_SqliteLeerFilas(benchmark::State& state)
{
    Datos& d = datos(int(state.range(0)));
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.escritura->handle(),
                           "Select PERCEPTOR.NIF,PERCEPTOR.NOMBRE,PERCEPTOR.IMPORTE,PERCEPTOR.FECHA from PERCEPTOR", -1,
                           &st, nullptr);
        std::vector<std::vector<QString>> filas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QString> f;
            for (int i = 0; i < 4; ++i)
                f.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            filas.push_back(std::move(f));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(filas.data());
    }
}

void BM_CargarDatos(benchmark::State& state)
{
    Datos& d = datos(int(state.range(0)));
    auto c = control(d);
    for (auto _ : state)
        c->CargarDatos();
}

void BM_PasoPagina(benchmark::State& state)
{
    Datos& d = datos(int(state.range(0)));
    auto c = control(d);
    c->CargarDatos();
    int pasos = 0;
    for (auto _ : state) {
        c->grdLista_KeyUp(++pasos % 50 == 0 ? 36 : 34, 0);
    }
}

void BM_BuscarSiguiente(benchmark::State& state)
{
    Datos& d = datos(int(state.range(0)));
    auto c = control(d);
    c->CargarDatos();
    QString texto = QStringLiteral("ana");
    c->Buscar(texto, QStringLiteral("NOMBRE"), 2, false);
    for (auto _ : state) {
        const int antes = c->intRegistroActual();
        c->Buscar(texto, QStringLiteral("NOMBRE"), 2, true);
        if (c->intRegistroActual() == antes)
            c->Buscar(texto, QStringLiteral("NOMBRE"), 2, false);
    }
}

// A move of an ordered list (the perceptor list's order: NIF, then name) timed beside the move
// to its first page from the end, its baseline. range(1): 1 End, 2 the bar at its bottom,
// 3 the bar a few pages before the end, 4 the bar at the middle (the farthest from both ends),
// 5 the bar at positions spread over the whole list. The counter "ratio" is the move's time
// over the baseline's.
void BM_MoverAlFinal(benchmark::State& state)
{
    rt::ScopedRecordingBoxes cajas;
    auto c = controlOrdenado(datos(int(state.range(0))));
    const int n = c->lngNumRegistros();
    if (n != state.range(0))
        state.SkipWithError("the list does not count its rows");
    const auto medir = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double base = 0, movimiento = 0;
    std::int64_t salto = 0;
    for (auto _ : state) {
        base += medir([&] { c->grdLista_KeyUp(36, 0); });
        const double t = medir([&] {
            switch (state.range(1)) {
            case 1: c->grdLista_KeyUp(35, 0); break;
            case 2: c->scbLista().setValue(c->scbLista().Max()); break;
            case 4: c->scbLista().setValue(n / 2); break;
            case 5: c->scbLista().setValue(int(100 + (++salto * 386093) % (n - 200))); break;
            default: c->scbLista().setValue(n - 3 * c->Rows()); break;
            }
        });
        movimiento += t;
        state.SetIterationTime(t);
        if (c->TextMatrix(c->FirstRow(), 0) == u"1")
            state.SkipWithError("the move did not leave the first page");
        c->grdLista_KeyUp(35, 0);
    }
    if (!cajas->shown().empty())
        state.SkipWithError(("boxes shown: " + cajas->texts().join(u'|')).toStdString().c_str());
    state.counters["base_ms"] = benchmark::Counter(1000 * base / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(base > 0 ? movimiento / base : 0);
}

// Page Down and Page Up in turn in the middle of the same list, once the bar stands there,
// beside the same keys at its start (the baseline, timed first).
void BM_PaginarEnMedio(benchmark::State& state)
{
    rt::ScopedRecordingBoxes cajas;
    auto c = controlOrdenado(datos(int(state.range(0))));
    const int n = c->lngNumRegistros();
    int pasos = 0;
    const auto paso = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        c->grdLista_KeyUp(++pasos % 2 ? 34 : 33, 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double base = 0;
    constexpr int kPasosBase = 200;
    for (int i = 0; i < kPasosBase; ++i)
        base += paso();
    c->scbLista().setValue(n / 2);
    double medio = 0;
    for (auto _ : state) {
        const double t = paso();
        medio += t;
        state.SetIterationTime(t);
    }
    if (c->intRegistroActual() < n / 4)
        state.SkipWithError("the pages did not stay in the middle");
    if (!cajas->shown().empty())
        state.SkipWithError(("boxes shown: " + cajas->texts().join(u'|')).toStdString().c_str());
    state.counters["base_ms"] = benchmark::Counter(1000 * base / kPasosBase);
    state.counters["ratio"] = benchmark::Counter(base > 0 ? (medio / double(state.iterations())) / (base / kPasosBase) : 0);
}

// The anchor rows of the same list read whole, in the slices the program reads them in while
// idle, beside the list's opening (its baseline): "slice_ms" is the longest slice.
void BM_LeerAnclas(benchmark::State& state)
{
    rt::ScopedRecordingBoxes cajas;
    Datos& d = datos(int(state.range(0)));
    double apertura = 0, tramoMaximo = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto c = controlOrdenado(d, false);
        const auto t1 = std::chrono::steady_clock::now();
        apertura += std::chrono::duration<double>(t1 - t0).count();
        for (bool hecho = false; !hecho;) {
            const auto t = std::chrono::steady_clock::now();
            hecho = c->rsLista()->anclar(std::chrono::milliseconds(8));
            tramoMaximo = std::max(tramoMaximo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
    }
    if (!cajas->shown().empty())
        state.SkipWithError(("boxes shown: " + cajas->texts().join(u'|')).toStdString().c_str());
    state.counters["open_ms"] = benchmark::Counter(1000 * apertura / double(state.iterations()));
    state.counters["slice_ms"] = benchmark::Counter(1000 * tramoMaximo);
}

// The control beside its baseline, interleaved in one run.
BENCHMARK(BM_SqliteLeerFilas)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargarDatos)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLeerFilas)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargarDatos)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoPagina)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasoPagina)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasoPagina)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasoPagina)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuscarSiguiente)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoverAlFinal)->Args({1000000, 1})->Args({1000000, 2})->Args({1000000, 3})->Args({1000000, 4})->Args({1000000, 5})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginarEnMedio)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerAnclas)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
