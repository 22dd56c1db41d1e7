// Cost of validating a perceptor against the cost of creating and filling it.
#include "Fixture.h"
#include "clsGesVal188.h"
#include "clsgestorObjetos.h"
#include "runtime/MessageBox.h"

#include <benchmark/benchmark.h>

namespace {

fixture::Entorno& entorno()
{
    static fixture::Entorno e;
    return e;
}

rt::Amount A(const char* s) { return *rt::Amount::parse(QString::fromLatin1(s)); }

// A valid perceptor of a natural person, every amount rule reached.
void rellenar(const clsgestorObjetos& g, rt::Collection& p)
{
    const QString k = QStringLiteral("PERCEPTOR");
    g.booCrearObjeto(k, p);
    g.AsignarValor(k, QStringLiteral("NIF"), QStringLiteral("12345678Z"), p);
    g.AsignarValor(k, QStringLiteral("COD_REP"), QStringLiteral("0"), p);
    g.AsignarValor(k, QStringLiteral("NOMBRE"), QStringLiteral("GARCIA RUIZ ANA"), p);
    g.AsignarValor(k, QStringLiteral("PROVINCIA"), QStringLiteral("BIZKAIA"), p);
    g.AsignarValor(k, QStringLiteral("PROVINCIA_COD"), std::int32_t(48), p);
    g.AsignarValor(k, QStringLiteral("EJ_DEVENGO"), std::int32_t(2003), p);
    g.AsignarValor(k, QStringLiteral("MODALIDAD"), std::int32_t(1), p);
    g.AsignarValor(k, QStringLiteral("RDTOS_CAP_MOB"), A("1250.40"), p);
    g.AsignarValor(k, QStringLiteral("IMP_NOINT"), A("50"), p);
    g.AsignarValor(k, QStringLiteral("REDUCCIONES"), A("200"), p);
    g.AsignarValor(k, QStringLiteral("BASE_RET_IC"), A("1000.40"), p);
    g.AsignarValor(k, QStringLiteral("RET"), A("15"), p);
    g.AsignarValor(k, QStringLiteral("RET_IC"), A("150.06"), p);
}

void BM_CrearYRellenarPerceptor(benchmark::State& state)
{
    auto& e = entorno();
    for (auto _ : state) {
        rt::Collection p;
        rellenar(*e.gestor, p);
        benchmark::DoNotOptimize(p.count());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ValidarPerceptor(benchmark::State& state)
{
    auto& e = entorno();
    rt::Collection p;
    rellenar(*e.gestor, p);
    auto retenedor = e.objeto("DECLARANTE", {{"NIF", QString("A12345674")}, {"NOMBRE", QString("EMPRESA SA")}});
    for (auto _ : state) {
        rt::Collection errores;
        const bool ok = e.val->booValidarPerceptor(p, *retenedor, QStringLiteral("C"), errores);
        if (!ok)
            state.SkipWithError("the perceptor did not validate");
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_CrearYRellenarPerceptor)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidarPerceptor)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
