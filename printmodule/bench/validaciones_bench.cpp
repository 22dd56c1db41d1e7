// Speed of the perceptor rules: amount limits, mandatory data, fiscal year and
// booValidarDatosPerceptor over 100,000 perceptor records, beside splitting the same records
// with the file processor's booFTO_MAO alone. The rules need a freshly split record each
// (they rescale its amounts), so each rules record is split as well.
#include "../tests/Fixture.h"

#include "ProcesadorFicheros.h"

#include "runtime/MessageBox.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRegistros = 100'000;

struct Banco {
    Banco()
    {
        if (!procesador.booFormatos_Cargar(p.carpeta.filePath(QStringLiteral("_PRN/F_ENT.TXT"))))
            std::abort();
        linea = pmtest::lineaPerceptor();
        valores = p.objeto(QStringLiteral("PERCEPTOR"), {{QStringLiteral("NOM_PER_2"), QString("GARCIA LOPEZ JUAN")},
                                                         {QStringLiteral("COD_PRO"), std::int32_t(48)},
                                                         {QStringLiteral("MODALIDAD"), std::int32_t(1)},
                                                         {QStringLiteral("EJERCICIO_2"), std::int32_t(2003)}});
        // The record must pass every rule, or the benchmark measures something else.
        if (!reglas() || !p.colErrores.isEmpty())
            std::abort();
    }

    bool partir()
    {
        formato.clear();
        return procesador.booFTO_MAO(linea, mao, formato);
    }

    bool reglas()
    {
        if (!partir())
            return false;
        p.colErrores.clear();
        const QString nif = QStringLiteral("12345678Z");
        const QString objeto = QStringLiteral("PERCEPTOR");
        const QString tipo = QStringLiteral("2");
        bool ok = p.reglas.booValidarTopesImportes(mao, objeto, tipo, nif, p.colErrores);
        ok = p.reglas.booValidarDatosObligatorios(p.gestor, *valores, objeto, tipo, nif, p.colErrores) && ok;
        ok = p.reglas.booValidarModeloEjercicio(DatosRegistro::mao(mao), objeto, tipo, 2003, nif, p.colErrores) && ok;
        ok = p.reglas.booValidarDatosPerceptor(mao, p.colErrores) && ok;
        return ok;
    }

    pmtest::Presentacion p;
    clsProcesadorFicheros procesador;
    QString linea;
    QString formato;
    rt::Collection mao;
    rt::CollectionRef valores;
};

Banco& banco()
{
    static Banco b;
    return b;
}

void Partir(benchmark::State& state)
{
    Banco& b = banco();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.partir());
    state.SetItemsProcessed(state.iterations());
}

void Reglas(benchmark::State& state)
{
    Banco& b = banco();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.reglas());
    state.SetItemsProcessed(state.iterations());
}

// Both, interleaved in blocks of 1,000 records, so that both see the same machine: the
// records per second of each and their ratio.
void Proporcion(benchmark::State& state)
{
    Banco& b = banco();
    for (auto _ : state) {
        qint64 nsPartir = 0;
        qint64 nsReglas = 0;
        QElapsedTimer t;
        for (int bloque = 0; bloque < kRegistros / 1000; ++bloque) {
            t.start();
            for (int i = 0; i < 1000; ++i)
                benchmark::DoNotOptimize(b.partir());
            nsPartir += t.nsecsElapsed();
            t.start();
            for (int i = 0; i < 1000; ++i)
                benchmark::DoNotOptimize(b.reglas());
            nsReglas += t.nsecsElapsed();
        }
        state.counters["split_per_s"] = double(kRegistros) * 1e9 / double(nsPartir);
        state.counters["rules_per_s"] = double(kRegistros) * 1e9 / double(nsReglas);
        state.counters["ratio"] = double(nsReglas) / double(nsPartir);
    }
}

} // namespace

BENCHMARK(Partir)->Iterations(kRegistros)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reglas)->Iterations(kRegistros)->Unit(benchmark::kMicrosecond);
BENCHMARK(Proporcion)->Iterations(1)->Unit(benchmark::kMillisecond);
