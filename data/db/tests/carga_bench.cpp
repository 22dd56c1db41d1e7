// Loading every manager of the main program's start-up from the shipped data, against a plain
// read of the same rows with the database library and of the layout file's lines. Both run
// in turn in every iteration; the ratio counter is managers / plain read (target: under 5).
#include "Comprobador.h"
#include "GesMen_Mensajes.h"
#include "Nombres.h"
#include "clsGestorPantallas.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Reloj = std::chrono::steady_clock;

const char* const kLecturas[] = {
    "SELECT OBJETO FROM OBJETOS GROUP BY OBJETO ORDER BY OBJETO",
    "SELECT * FROM OBJETOS ORDER BY OBJETO, ORDEN",
    "SELECT DISTINCT CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS FROM INTERFACES_BAS ORDER BY CONEXION, TABLA, CAMPO",
    "SELECT * FROM INTERFACES_PAN_FORMATOS ORDER BY FORMATO",
    "SELECT * FROM INTERFACES_PAN ORDER BY PANTALLA, CONTROL, INDICE",
    "SELECT * FROM DEFINICIONES_PAN ORDER BY PANTALLA, CONTROL, INDICE",
    "SELECT * FROM MENSAJES",
};

// Every row of the same tables through the database library, each value as text.
std::int64_t lecturaSimple(const QByteArray& bdl, const QByteArray& bde, const QString& fEnt)
{
    std::int64_t n = 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(bdl.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto leer = [&](sqlite3* d, const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).size();
        sqlite3_finalize(st);
    };
    for (const char* sql : kLecturas)
        leer(db, sql);
    for (const nombres::Lista& l : nombres::listas())
        leer(db, QByteArray("SELECT DISTINCT CODIGO, TXT_CAS, TXT_EUS FROM ") + l.tabla + " ORDER BY CODIGO");
    sqlite3_close(db);
    sqlite3_open_v2(bde.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const nombres::Tabla& t : nombres::tablas())
        if (QByteArray(t.base) == "TESVA_BDE.MDB")
            leer(db, QByteArray("SELECT * FROM ") + t.nombre + " LIMIT 0");
    sqlite3_close(db);
    QFile f(fEnt);
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        n += QString::fromLatin1(l).split(u'|').size();
    return n;
}

void Carga(benchmark::State& state)
{
    QTemporaryDir dir;
    // Copies of the shipped databases, so that nothing is left beside them in the program folder.
    const QString bdl = dir.path() + QStringLiteral("/TESVA_BDL.MDB"), bde = dir.path() + QStringLiteral("/TESVA_BDE.MDB");
    QFile::copy(comprobador::carpetaPrograma() + QStringLiteral("/TESVA_BDL.MDB"), bdl);
    QFile::copy(comprobador::carpetaPrograma() + QStringLiteral("/TESVA_BDE.MDB"), bde);
    const QString fEnt = comprobador::escribirFEnt(dir.path());
    double base = 0, gestores = 0;
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        benchmark::DoNotOptimize(lecturaSimple(bdl.toUtf8(), bde.toUtf8(), fEnt));
        const auto t1 = Reloj::now();
        {
            QStringList h;
            comprobador::Gestores g;
            comprobador::cargar(g, bdl, bde, fEnt, h);
            clsGestorPantallas pantallas;
            pantallas.booCargarGestorPantallas(&g.bdl);
            GesMen::clsGestorMensajes mensajes;
            mensajes.booInicializar(bdl, QStringLiteral("CON"), QStringLiteral("CON"));
            for (const QString& grupo : nombres::gruposMensajes())
                benchmark::DoNotOptimize(mensajes.strMensaje(grupo, 1, QStringLiteral("C")));
            if (!h.isEmpty())
                state.SkipWithError("the managers did not load");
        }
        const auto t2 = Reloj::now();
        base += std::chrono::duration<double>(t1 - t0).count();
        gestores += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["plain_ms"] = 1000 * base / double(state.iterations());
    state.counters["managers_ms"] = 1000 * gestores / double(state.iterations());
    state.counters["ratio"] = base > 0 ? gestores / base : 0;
}

} // namespace

BENCHMARK(Carga)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
