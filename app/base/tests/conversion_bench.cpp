// The rebuild of a data database with 100,000 perceptors, beside a plain SQLite copy of the
// same tables (ATTACH and INSERT ... SELECT into a copy of the template), the two run in turn
// in every iteration; "ratio" is the rebuild's time over the plain copy's.
#include "ClsConversionBD.h"
#include "Entorno.h"

#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

// Both sides of the comparison carry these same tables. T_VERSION is left out, so the plain copy
// keeps the template's version rows.
const char* kTablas[] = {"PERSONAS", "PRESENTADOR", "DECLARANTE", "PERCEPTOR"};

void llenar(const QString& ruta, int perceptores)
{
    auto db = db::Database::open(ruta, true, false);
    // One transaction holds the more than 200,000 inserts; committing each by itself would make
    // the set-up very slow.
    db->beginTrans();
    db->execute("INSERT INTO PRESENTADOR VALUES ('B12345674', 'ASESORÍA')");
    for (int d = 0; d < 100; ++d)
        db->openRecordset("INSERT INTO DECLARANTE VALUES (?, 2003)", {QStringLiteral("D%1").arg(d)});
    for (int i = 0; i < perceptores; ++i) {
        // Padding to eight digits keeps the keys unique and of equal length: 42 gives "00000042X".
        const QString nif = QStringLiteral("%1X").arg(i, 8, 10, QChar('0'));
        db->openRecordset("INSERT INTO PERSONAS VALUES (?, ?)", {nif, QStringLiteral("PERCEPTOR NÚMERO %1").arg(i)});
        // Perceptors are dealt out among the 100 declarants in turn: number 142 goes to D42 with
        // code 143. With 100,000 of them, each declarant gets 1,000.
        db->openRecordset("INSERT INTO PERCEPTOR VALUES (?, ?, 0, ?, 1234.56)",
                          {QStringLiteral("D%1").arg(i % 100), nif, std::int32_t(i + 1)});
    }
    db->commitTrans();
    db->close();
}

// The same engine (its collations included), plain statements on its handle.
bool copiaPlana(const QString& plantilla, const QString& origen, const QString& destino)
{
    QFile::remove(destino);
    QFile::copy(plantilla, destino);
    // QFile::copy carries the permissions over, so a read-only template would give a copy that
    // cannot be written.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    auto db = db::Database::open(destino, true, false);
    bool ok = sqlite3_exec(db->handle(), ("ATTACH DATABASE '" + origen.toStdString() + "' AS o").c_str(), nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    // After a first failure the && skips the remaining tables, while the detach and the close
    // below still run.
    for (const char* t : kTablas)
        ok = ok && sqlite3_exec(db->handle(),
                                (std::string("DELETE FROM ") + t + "; INSERT INTO " + t + " SELECT * FROM o." + t).c_str(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db->handle(), "DETACH DATABASE o", nullptr, nullptr, nullptr);
    db->close();
    return ok;
}

void BM_Reconstruccion(benchmark::State& state)
{
    shelltest::Entorno entorno(false);
    const QString plantilla = entorno.datos() + "/BDV.mdb";
    const QString origen = entorno.datos() + "/ORIGEN.MDB";
    shelltest::crearBD(plantilla, shelltest::diseñoDatos(2));
    shelltest::crearBD(origen, shelltest::diseñoDatos(1));
    // The source is filled once, before the loop, so its cost is in neither time.
    llenar(origen, 100000);
    ClsConversionBD conversion;
    conversion.AgregarTablasNuevas("T_VERSION");
    for (const char* t : kTablas)
        conversion.AgregarTablas(QLatin1String(t));
    conversion.StrBDVacia = plantilla;
    double plano = 0, propio = 0;
    using reloj = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = reloj::now();
        if (!copiaPlana(plantilla, origen, entorno.datos() + "/PLANA.MDB"))
            state.SkipWithError("la copia plana falló");
        auto t1 = reloj::now();
        // Passed by reference, so it is set anew in each pass. With false the rebuild does not
        // depend on the version of the source.
        bool comprobar = false;
        if (!conversion.booTranspasarDatos(origen, entorno.datos() + "/TESVA_BDE.MDB", comprobar))
            state.SkipWithError("la reconstrucción falló");
        auto t2 = reloj::now();
        plano += std::chrono::duration<double>(t1 - t0).count();
        propio += std::chrono::duration<double>(t2 - t1).count();
        // Only the rebuild is given as the iteration's time; the plain copy appears just in the
        // counters.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["plain_s"] = plano / double(state.iterations());
    // Both sums cover the same passes, so their quotient needs no averaging: 3 s against 1.5 s
    // gives 2.
    state.counters["ratio"] = plano > 0 ? propio / plano : 0;
}
// Without UseManualTime the reported time would include the plain copy too. The count is fixed at
// 5 because each pass moves over 200,000 rows twice.
BENCHMARK(BM_Reconstruccion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
