// Speed of the collection under every record: keyed adds and look-ups, clearing and
// refilling, and emptying from the front.
#include "runtime/Collection.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

std::vector<QString> claves(int n, const char* prefijo)
{
    std::vector<QString> k;
    for (int i = 1; i <= n; ++i)
        k.push_back(QString::fromLatin1(prefijo) + QString::number(i));
    return k;
}

// A record's worth of values: filled under upper-case keys, read back by key, cleared.
void LlenarLeerVaciar(benchmark::State& state)
{
    const auto k = claves(int(state.range(0)), "K_");
    const QString valor = QStringLiteral("valor");
    rt::Collection c;
    for (auto _ : state) {
        c.clear();
        for (const QString& clave : k)
            c.add(valor, clave);
        for (const QString& clave : k)
            benchmark::DoNotOptimize(&c.item(clave));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Look-ups by keys written in another case and with accents.
void BuscarOtraCaja(benchmark::State& state)
{
    const auto k = claves(30, "Campo_");
    const auto a = claves(30, "año_");
    rt::Collection c;
    for (int i = 0; i < 30; ++i) {
        c.add(rt::Variant(i), k[std::size_t(i)].toUpper());
        c.add(rt::Variant(i), a[std::size_t(i)].toUpper());
    }
    for (auto _ : state)
        for (int i = 0; i < 30; ++i) {
            benchmark::DoNotOptimize(c.indexOf(k[std::size_t(i)]));
            benchmark::DoNotOptimize(c.indexOf(a[std::size_t(i)]));
        }
    state.SetItemsProcessed(state.iterations() * 60);
}

// Emptying by removing position 1 again and again.
void VaciarPorDelante(benchmark::State& state)
{
    const auto k = claves(int(state.range(0)), "K_");
    for (auto _ : state) {
        state.PauseTiming();
        rt::Collection c;
        for (const QString& clave : k)
            c.add(rt::Variant(1), clave);
        state.ResumeTiming();
        while (c.count() > 0)
            c.remove(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(LlenarLeerVaciar)->Arg(30)->Arg(1000);
BENCHMARK(BuscarOtraCaja);
BENCHMARK(VaciarPorDelante)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
