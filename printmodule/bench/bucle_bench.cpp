// A declaration of 100,000 perceptor lines through the whole record loop (split, rules,
// totals, saved lines, error file) beside a plain loop that reads the same file and splits
// each line with booFTO_MAO. Each repetition runs both, one after the other, and reports
// their times and the ratio of the two.
#include "Ejecucion.h"

#include "ProcesadorFicheros.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kPerceptores = 100000;

struct Montaje {
    pmrun::Entorno e;
    clsProcesadorFicheros ficheros;

    Montaje()
    {
        QStringList l{pmrun::declarante1(),
                      pmrun::declarante8(kPerceptores, QString::number(100000LL * kPerceptores),
                                         QString::number(15000LL * kPerceptores))};
        const QString p = pmrun::perceptor();
        for (int i = 0; i < kPerceptores; ++i)
            l << p;
        e.escribirDatos(l);
        ficheros.booFormatos_Cargar(e.carpetaPrograma() + QStringLiteral("/_PRN/F_ENT.TXT"));
    }
};

Montaje& montaje()
{
    static Montaje m;
    return m;
}

double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BucleFrenteALecturaSimple(benchmark::State& state)
{
    Montaje& m = montaje();
    double bucle = 0, simple = 0;
    for (auto _ : state) {
        simple += segundos([&] {
            QFile f(m.e.ficheroDatos());
            f.open(QIODevice::ReadOnly);
            rt::LineReader lector(f);
            QString linea;
            QString formato;
            int n = 0;
            while (lector.next(linea)) {
                rt::Collection mao;
                n += m.ficheros.booFTO_MAO(linea, mao, formato) ? 1 : 0;
            }
            benchmark::DoNotOptimize(n);
        });
        bucle += segundos([&] {
            m.e.ejecutar();
            if (!m.e.booCompletada)
                state.SkipWithError("the run did not end produced");
        });
    }
    const double n = double(state.iterations());
    state.counters["bucle_s"] = bucle / n;
    state.counters["simple_s"] = simple / n;
    state.counters["razon"] = simple > 0 ? bucle / simple : 0;
}

} // namespace

BENCHMARK(BucleFrenteALecturaSimple)->Unit(benchmark::kMillisecond)->Iterations(3);
