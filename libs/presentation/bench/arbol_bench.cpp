// Pruning the error tree of one declarant with 100,000 perceptor groups, a few of them holding
// entries, beside building that tree with AgregarGrupo. Target: pruning within 10 times the
// build (no removal that moves the later groups each time).
#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "../tests/Mensajes.h"

#include "testing/BenchmarkBoxes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPerceptores = 100000;

// The tree as a check builds it: a group per perceptor, and a perceptor's findings added
// right after its group (one in ten thousand has one).
void construir(clsArbolErrores& a, bool conErrores)
{
    a.Inicializar();
    a.AgregarGrupo(QStringLiteral("Declarante"), QStringLiteral("DECL"), QString(), true, QStringLiteral("GRUPO"));
    for (int i = 0; i < kPerceptores; ++i) {
        const QString clave = QStringLiteral("P") + QString::number(i);
        a.AgregarGrupo(QStringLiteral("Perceptor"), clave, QStringLiteral("DECL"), false, QStringLiteral("ERROR"));
        if (conErrores && i % 10000 == 0)
            a.booAgregarError(clave, QStringLiteral("error"), QString(), QString());
    }
}

// The messages the pruning's progress window asks for.
clsGesMSG& mensajes()
{
    static TablaMensajes t;
    static const bool cargada = t.cargar();
    static_cast<void>(cargada);
    return t.msg;
}

void BM_Construir(benchmark::State& state)
{
    clsArbolErrores a;
    for (auto _ : state) {
        construir(a, false);
        benchmark::DoNotOptimize(a.colErrores->count());
    }
    state.counters["grupos/s"] = benchmark::Counter(double(kPerceptores + 1), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Podar(benchmark::State& state)
{
    clsArbolErrores a;
    for (auto _ : state) {
        state.PauseTiming();
        construir(a, true);
        state.ResumeTiming();
        a.EliminarNodosVacios(mensajes());
        benchmark::DoNotOptimize(a.colErrores->count());
    }
    state.counters["grupos/s"] = benchmark::Counter(double(kPerceptores + 1), benchmark::Counter::kIsIterationInvariantRate);
}

// Interleaved: build, prune, build, prune.
BENCHMARK(BM_Construir)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Podar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Construir)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Podar)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return rt::testing::runBenchmarks(argc, argv);
}
