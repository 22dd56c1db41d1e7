// A declarant with 100,000 perceptors: the query's load beside a plain SQLite step loop over
// the same statement, and the sort by an amount column beside std::stable_sort of the same
// keys. Run interleaved; compare the rows per second of each pair.
#include "clsConsultas.h"

#include "clsInterfazAlmacDAO36.h"
#include "forms/FakeForm.h"
#include "forms/ListView.h"
#include "testing/BenchmarkBoxes.h"
#include "sqlite/JetSql.h"
#include "testing/TestFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
const int kFilas = qEnvironmentVariableIntValue("CONSULTAS_FILAS") > 0 ? qEnvironmentVariableIntValue("CONSULTAS_FILAS") : 100000;
const QString kNif = QStringLiteral("12345678Z");

struct Datos {
    rt::testing::ScratchFolders carpetas;
    QString bdl, bde;
    std::shared_ptr<clsInterfazAlmacDAO36> lectura = std::make_shared<clsInterfazAlmacDAO36>();
    std::shared_ptr<clsInterfazAlmacDAO36> escritura = std::make_shared<clsInterfazAlmacDAO36>();
    std::shared_ptr<ui::FakeForm> form = std::make_shared<ui::FakeForm>(QStringLiteral("F_CONSULTAS"), 9495, 6420);
    std::unique_ptr<clsConsultas> motor;
    ui::ListView lista;
    QString sql;

    Datos()
    {
        for (const char* n : {"TESVA_BDL.MDB", "TESVA_BDE.MDB"}) {
            const QString d = carpetas.path() + u'/' + QString::fromLatin1(n);
            QFile::copy(QStringLiteral(TESVA_PROGRAM_DIR "/") + QString::fromLatin1(n), d);
            QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner);
            (QString::fromLatin1(n).contains(u"BDL") ? bdl : bde) = d;
        }
        lectura->booConectar(bdl, false, true);
        auto db = db::Database::open(bde, false, false);
        db->beginTrans();
        db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'DECLARANTE S.A.')"));
        db->execute(QStringLiteral("INSERT INTO DECLARANTE (NIF) VALUES ('12345678Z')"));
        for (int i = 0; i < kFilas; ++i) {
            const QString nif = QStringLiteral("%1A").arg(10000000 + i);
            db->query(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"),
                      {nif, QStringLiteral("PERCEPTOR %1").arg(i)})
                .next();
            db->query(QStringLiteral("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, MODALIDAD, EJ_DEVENGO, "
                                     "BASE_RET_IC, RET, RET_IC) VALUES (?, ?, ?, 1, 2003, ?, 15, ?)"),
                      {std::int32_t(i + 1), kNif, nif, double((i * 7919) % 1000000) / 100.0 - 500.0,
                       double((i * 104729) % 150000) / 100.0})
                .next();
        }
        db->commitTrans();
        db->close();
        escritura->booConectar(bde, false, true);
        for (int i = 0; i <= 10; ++i)
            form->add(QStringLiteral("CTLTEXTBOX"), QStringLiteral("Txt"), i)->declare(QStringLiteral("Text"), QString());
        for (int i = 0; i <= 4; ++i)
            form->add(QStringLiteral("COMMANDBUTTON"), QStringLiteral("Cmd"), i);
        form->add(QStringLiteral("LABEL"), QStringLiteral("lblEstado"), 0);
        EntornoConsultas e;
        e.objBDLectura = lectura;
        e.objBDEscritura = escritura;
        e.strCarpetaINI = carpetas.path();
        motor = std::make_unique<clsConsultas>(e);
        motor->strConsultaDatos = QStringLiteral("LST04_CAS");
        motor->StrFicheroINI = QStringLiteral("TESVA_2003.INI");
        motor->DtbEscritura = db::Database::open(bde, false, true);
        motor->booInicializar(*form, lista);
        form->control(QStringLiteral("Txt"), 0)->set(QStringLiteral("Text"), kNif);
        motor->GenerarConsulta(*form, sql);
    }
};

Datos& datos()
{
    static Datos d;
    return d;
}

void BM_CargarListView(benchmark::State& state)
{
    Datos& d = datos();
    clsControlConsultasPer control;
    d.motor->objControlConsultas = &control;
    for (auto _ : state) {
        d.motor->booCargarListView(*d.form, d.lista, -1);
        benchmark::DoNotOptimize(d.lista.count());
    }
    state.counters["filas_por_s"] = benchmark::Counter(double(kFilas), benchmark::Counter::kIsIterationInvariantRate);
}

// The same statement read with sqlite3 alone: every column of every row as text.
void BM_PasosSqlite(benchmark::State& state)
{
    Datos& d = datos();
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.bde.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::jet::registerOn(db);
    const QByteArray sql = db::jet::translate(d.sql).sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        std::vector<QStringList> filas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int k = 0; k < sqlite3_column_count(st); ++k)
                f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k)));
            filas.push_back(std::move(f));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(filas.size());
    }
    sqlite3_close(db);
    state.counters["filas_por_s"] = benchmark::Counter(double(kFilas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OrdenarListImporte(benchmark::State& state)
{
    Datos& d = datos();
    if (d.lista.count() == 0)
        d.motor->booCargarListView(*d.form, d.lista, -1);
    for (auto _ : state)
        d.motor->OrdenarList(*d.form, d.lista, 5);
    state.counters["filas_por_s"] = benchmark::Counter(double(kFilas), benchmark::Counter::kIsIterationInvariantRate);
}

// The same keys (the amount texts zero-filled to LONGITUD + 1), built and stably sorted.
void BM_StableSortClaves(benchmark::State& state)
{
    Datos& d = datos();
    if (d.lista.count() == 0)
        d.motor->booCargarListView(*d.form, d.lista, -1);
    bool desc = false;
    for (auto _ : state) {
        std::vector<QString> claves;
        claves.reserve(std::size_t(d.lista.count()));
        for (int r = 0; r < d.lista.count(); ++r) {
            const QString t = d.lista.cell(r, 4);
            claves.push_back(QString(15 - t.size() + 1, u'0') + t);
        }
        std::vector<std::size_t> idx(claves.size());
        std::iota(idx.begin(), idx.end(), 0);
        desc = !desc;
        std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
            const int c = claves[a].compare(claves[b], Qt::CaseInsensitive);
            return desc ? c > 0 : c < 0;
        });
        benchmark::DoNotOptimize(idx.data());
    }
    state.counters["filas_por_s"] = benchmark::Counter(double(kFilas), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_CargarListView)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PasosSqlite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OrdenarListImporte)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StableSortClaves)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    char intercalar[] = "--benchmark_enable_random_interleaving=true";
    char repeticiones[] = "--benchmark_repetitions=3";
    args.push_back(intercalar);
    args.push_back(repeticiones);
    return rt::testing::runBenchmarks(int(args.size()), args.data());
}
