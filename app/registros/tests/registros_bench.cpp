// The records against their plain baselines, each pair run in turn within one iteration:
// 100,000 perceptors stored through clsPerceptor.booMEM_BAS beside a prepared-insert loop
// writing the same rows, and their 100,000 "2" lines beside the file processor's own build
// of the same lines from ready record maps. Counters give both times and their ratio.
#include "Entorno.h"

#include "ProcesadorFicheros.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

using namespace regtest;

namespace {

constexpr int kPerceptores = 100000;

struct Banco {
    Banco()
    {
        rt::installBoxes(std::make_shared<rt::RecordingBoxes>());
        declarante = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
        rt::Collection datos;
        datos.add(declarante, "DECLARANTE");
        clsRetenedor(ctx()).booMEM_BAS(datos, true, "C");
        otros = objeto(ctx(), "OTROS");
        for (int i = 0; i < kPerceptores; ++i)
            perceptores.push_back(objeto(ctx(), "PERCEPTOR",
                                         {{"NIF", nif(i)}, {"NOMBRE", QStringLiteral("PERCEPTOR %1").arg(i)},
                                          {"PROVINCIA", QStringLiteral("VANTORA")}, {"PROVINCIA_COD", std::int32_t(48)},
                                          {"RDTOS_CAP_MOB", rt::Amount::fromRaw(std::int64_t(i) * 100 + 12345)},
                                          {"RET", importe("15")}}));
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    static QString nif(int i) { return QStringLiteral("%1T").arg(i + 10000000, 8, 10, QLatin1Char('0')); }
    sqlite3* bd() { return ctx().objBDEscritura->Dtb()->handle(); }
    void vaciar()
    {
        sqlite3_exec(bd(), "DELETE FROM PERCEPTOR; DELETE FROM PERSONAS WHERE NIF <> 'B12345674'", nullptr, nullptr,
                     nullptr);
    }

    Programa programa;
    rt::CollectionRef declarante, otros;
    std::vector<rt::CollectionRef> perceptores;
};

Banco& banco()
{
    // Start-up shows its window: the run needs an application object first.
    static int argc = 1;
    static char nombre[] = "registros_bench";
    static char* argv[] = {nombre, nullptr};
    static QApplication app(argc, argv);
    static Banco b;
    return b;
}

double segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

void BM_GrabarPerceptores(benchmark::State& state)
{
    Banco& b = banco();
    double base = 0, registro = 0;
    for (auto _ : state) {
        // Baseline: the same person and perceptor rows through two prepared statements.
        b.vaciar();
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* persona = nullptr;
        sqlite3_stmt* perceptor = nullptr;
        sqlite3_prepare_v2(b.bd(), "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)", -1, &persona, nullptr);
        sqlite3_prepare_v2(b.bd(),
                           "INSERT INTO PERCEPTOR (NIF_DEC, COD_PER, NIF, COD_REP, NOMBRE_REP, PROVINCIA, "
                           "PROVINCIA_COD, MODALIDAD, EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, BASE_RET_IC, "
                           "RET, RET_IC) VALUES ('B12345674', ?, ?, 0, '', 'VANTORA', 48, 1, 2003, ?, 0, 0, 0, 15, 0)",
                           -1, &perceptor, nullptr);
        for (int i = 0; i < kPerceptores; ++i) {
            const QByteArray nif = Banco::nif(i).toUtf8();
            const QByteArray nombre = QStringLiteral("PERCEPTOR %1").arg(i).toUtf8();
            sqlite3_bind_text(persona, 1, nif.constData(), int(nif.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(persona, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
            sqlite3_step(persona);
            sqlite3_reset(persona);
            sqlite3_bind_int(perceptor, 1, i + 1);
            sqlite3_bind_text(perceptor, 2, nif.constData(), int(nif.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(perceptor, 3, (double(i) * 100 + 12345) / 10000.0);
            sqlite3_step(perceptor);
            sqlite3_reset(perceptor);
        }
        sqlite3_finalize(persona);
        sqlite3_finalize(perceptor);
        base += segundos(t);

        // The record class, each perceptor a new one.
        b.vaciar();
        clsPerceptor p(b.ctx());
        t.restart();
        for (const auto& o : b.perceptores) {
            rt::Collection datos;
            datos.add(o, QStringLiteral("PERCEPTOR"));
            datos.add(b.declarante, QStringLiteral("DECLARANTE"));
            p.booMEM_BAS(datos, true, QStringLiteral("C"));
        }
        registro += segundos(t);
        state.SetIterationTime(segundos(t));
    }
    state.counters["base_s"] = base / double(state.iterations());
    state.counters["registro_s"] = registro / double(state.iterations());
    state.counters["ratio"] = registro / base;
}

void BM_LineasPerceptores(benchmark::State& state)
{
    Banco& b = banco();
    auto& ctx = b.ctx();
    // Ready record maps, built as the record builds them.
    std::vector<rt::Collection> mapas(b.perceptores.size());
    for (std::size_t i = 0; i < b.perceptores.size(); ++i) {
        rt::Collection reg;
        clsPerceptor(ctx).booCalcularRegPerceptor(*b.perceptores[i], reg);
        auto& mapa = mapas[i];
        const std::pair<rt::Collection*, const char*> objetos[] = {
            {b.declarante.get(), "DECLARANTE"}, {b.perceptores[i].get(), "PERCEPTOR"}, {b.otros.get(), "OTROS"},
            {&reg, "REG_PERCEPTOR"}};
        for (const auto& [o, tipo] : objetos)
            ctx.objGestorObjetos->booObtenerMAC_FIC(*o, QLatin1String(tipo), mapa);
        for (const char* tipo : {"DECLARANTE", "PERCEPTOR", "OTROS"})
            ctx.ConvertirImportes(mapa, QLatin1String(tipo));
        for (const char* tipo : {"DECLARANTE", "PERCEPTOR", "OTROS", "REG_PERCEPTOR"})
            ctx.AgregarDatosDuplicados(mapa, QLatin1String(tipo));
    }
    double base = 0, registro = 0;
    const QString tipo = QStringLiteral("2");
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rt::Collection lineas;
        for (const auto& mapa : mapas)
            lineas.add(ctx.objProcesadorFicheros->strMAC_FTO(tipo, mapa));
        base += segundos(t);
        benchmark::DoNotOptimize(lineas.count());

        clsPerceptor p(ctx);
        rt::Collection propias;
        t.restart();
        for (const auto& o : b.perceptores)
            p.booObtenerRegistros(*b.declarante, *o, *b.otros, propias);
        registro += segundos(t);
        state.SetIterationTime(segundos(t));
        benchmark::DoNotOptimize(propias.count());
    }
    state.counters["base_s"] = base / double(state.iterations());
    state.counters["registro_s"] = registro / double(state.iterations());
    state.counters["ratio"] = registro / base;
}

} // namespace

BENCHMARK(BM_GrabarPerceptores)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineasPerceptores)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
