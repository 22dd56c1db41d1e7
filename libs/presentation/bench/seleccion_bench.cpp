// Loading 20,000 declarations into the selection list (the statement, the amounts in screen
// form, one list row each) beside a plain read of the same rows from the database. Target:
// within 10 times the read.
#include "../tests/Presentacion.h"

#include "clsListView.h"

#include "testing/BenchmarkBoxes.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kDeclaraciones = 20000;

// Members are destroyed in reverse order, so lv goes before the lista it is connected to, and g
// before bases.
struct Entorno {
    BasesPresentacion bases;
    clsGesPresentacion g;
    QTreeWidget lista;
    clsListView lv;
    Entorno()
    {
        // The rows are written through a connection of their own, closed before bases.preparar(g)
        // runs.
        auto w = db::Database::open(bases.bde, false, false);
        w->execute("DELETE FROM DECL");
        w->beginTrans();
        // Row 123 gets the key '000000123' (nine digits, zero-filled) and the amount '4551.23',
        // from 123 * 37 and 123 % 100. One transaction spans the loop, so the inserts are
        // committed once and not row by row.
        for (int i = 0; i < kDeclaraciones; ++i)
            w->execute(QStringLiteral("INSERT INTO DECL VALUES ('%1','DECLARANTE %2',2003,'%3.%4','48','BIZKAIA')")
                           .arg(i, 9, 10, QChar('0'))
                           .arg(i)
                           .arg(i * 37)
                           .arg(i % 100));
        w->commitTrans();
        w->close();
        bases.preparar(g);
        g.booCargarConfiguracion(bases.bdl);
        lv.strFicheroConfiguracion = bases.ini;
        lv.Conectar(&lista, true, false);
        // Hidden fields get a column too, with their booVisible passed along.
        for (const rt::Variant& v : *g.colCampos) {
            const auto c = v.as<clsCampoConsulta>();
            lv.booAgregarColumna(c->strTitulo, -1, c->lngColAlignment(), c->booVisible);
        }
    }
};

// Built at the first call and shared by every run. Both benchmarks call it before their timing
// loop, so the setup is not measured.
Entorno& entorno()
{
    static Entorno e;
    return e;
}

void BM_LecturaSQLite(benchmark::State& state)
{
    // The statement is built once, outside the timing; summing the text lengths gives each value
    // read a use.
    Entorno& e = entorno();
    const QString sql = e.g.strSQL_SELECT();
    for (auto _ : state) {
        auto c = e.g.dtbW->query(sql);
        qsizetype total = 0;
        while (c.next())
            for (int i = 0; i < c.fieldCount(); ++i)
                total += c.text(i).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["filas/s"] = benchmark::Counter(kDeclaraciones, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ListaSeleccion(benchmark::State& state)
{
    Entorno& e = entorno();
    for (auto _ : state) {
        // Clearing is timed too: from the second iteration on, it includes dropping the previous
        // rows.
        e.lv.Clear();
        e.g.booCargarDeclaraciones();
        // Keeps the widget from repainting while the rows go in.
        e.lista.setUpdatesEnabled(false);
        for (const rt::Variant& v : *e.g.colDeclaraciones)
            e.lv.booAgregarFila(*v.as<rt::Collection>(), QString());
        e.lista.setUpdatesEnabled(true);
        benchmark::DoNotOptimize(e.lista.topLevelItemCount());
    }
    // The rate is 20,000 rows times the iterations, divided by the time measured.
    state.counters["filas/s"] = benchmark::Counter(kDeclaraciones, benchmark::Counter::kIsIterationInvariantRate);
}

// Interleaved: read, list, read, list.
BENCHMARK(BM_LecturaSQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListaSeleccion)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LecturaSQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListaSeleccion)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform when constructed; a value already set is
    // kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return rt::testing::runBenchmarks(argc, argv);
}
