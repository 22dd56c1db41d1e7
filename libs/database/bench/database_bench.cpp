// Reading and writing 100,000 rows of 10 columns through the data store and the SQL manager,
// beside a plain SQLite prepared-statement loop over the same rows.
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/MessageBox.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kFilas = 100000;
constexpr int kColumnas = 10;

QString columnas(const char* tipo)
{
    QStringList c;
    for (int i = 0; i < kColumnas; ++i)
        c << QStringLiteral("C%1 %2").arg(i).arg(QLatin1String(i % 2 ? "REAL" : "TEXT COLLATE FOLD"));
    c[0] = QStringLiteral("C0 INTEGER PRIMARY KEY");
    (void)tipo;
    return c.join(", ");
}

struct Entorno {
    QTemporaryDir dir;
    QString lectura, escritura;
    clsInterfazAlmacDAO36 bdl, bde;
    clsgestorObjetos objetos;
    clsGestorConexSQL gestor;

    Entorno()
    {
        lectura = dir.path() + "/TESVA_BDL.MDB";
        escritura = dir.path() + "/TESVA_BDE.MDB";
        QString def =
            "CREATE TABLE OBJETOS (OBJETO TEXT, ORDEN INTEGER, CAMPO TEXT, DES_CAS TEXT, DES_EUS TEXT, TIPO TEXT,"
            " OBLIGATORIO TEXT, VAL_DEF TEXT, NUM INTEGER, TAG TEXT, CONTADOR INTEGER, PARTIDA INTEGER,"
            " SUBPARTIDA TEXT, TIPO_DATO TEXT, DECIMALES INTEGER, TIPO_EXT TEXT, LON_EXT INTEGER, TIPO_SAL TEXT,"
            " LON_SAL INTEGER, ADMITE_NEG TEXT, CONTADOR_ALTERNATIVO INTEGER, MODALIDAD TEXT);"
            "CREATE TABLE INTERFACES_BAS (CONEXION TEXT COLLATE FOLD, TABLA TEXT COLLATE FOLD,"
            " CAMPO TEXT COLLATE FOLD, CLAVE TEXT, OBJETO TEXT, PROPIEDAD TEXT, TIPO_BAS TEXT);";
        for (int i = 0; i < kColumnas; ++i) {
            const bool texto = i % 2 == 0 && i > 0;
            const char* tipo = i == 0 ? "LNG" : texto ? "STR" : "CUR";
            def += QStringLiteral("INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, TIPO, NUM, TIPO_DATO, CONTADOR, LON_EXT,"
                                  " LON_SAL, CONTADOR_ALTERNATIVO, VAL_DEF) VALUES ('FILA', %1, 'C%1', '%2', %3,"
                                  " 'TEXTO', 0, 0, 0, 0, '');")
                       .arg(i)
                       .arg(QLatin1String(tipo))
                       .arg(texto ? 20 : 2);
            def += QStringLiteral("INSERT INTO INTERFACES_BAS VALUES ('CONEXION_W', 'W', 'C%1', '%2', 'FILA', 'C%1',"
                                  " '%3');")
                       .arg(i)
                       .arg(QLatin1String(i == 0 ? "S" : "N"))
                       .arg(QLatin1String(texto ? "TXT" : "NUM"));
        }
        db::Database::create(lectura)->execute(def);
        auto w = db::Database::create(escritura);
        w->execute("CREATE TABLE R (" + columnas("") + ");" + "CREATE TABLE W (" + columnas("") + ");"
                   + "CREATE TABLE P (" + columnas("") + ");");
        w->beginTrans();
        for (int r = 0; r < kFilas; ++r) {
            QStringList v{QString::number(r)};
            for (int i = 1; i < kColumnas; ++i)
                v << (i % 2 ? QString::number(r * 0.25 + i) : QStringLiteral("'texto %1 %2'").arg(r).arg(i));
            w->execute("INSERT INTO R VALUES (" + v.join(",") + ")");
        }
        w->commitTrans();
        w->close();
        bdl.booConectar(lectura, false, true);
        bde.booConectar(escritura, false, false);
        objetos.booCargarGestorObjetos(bdl);
        gestor.booCargarConexiones(bdl);
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

void LecturaAlmacen(benchmark::State& state)
{
    Entorno& e = entorno();
    for (auto _ : state) {
        rt::Collection filas;
        if (!e.bde.booRecuperarDatosSQL("SELECT * FROM R", filas) || filas.count() != kFilas)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(filas);
    }
}

void LecturaSqlite(benchmark::State& state)
{
    Entorno& e = entorno();
    sqlite3* db = e.bde.Dtb()->handle();
    for (auto _ : state) {
        std::vector<std::vector<QString>> filas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM R", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QString> fila;
            fila.reserve(kColumnas);
            for (int i = 0; i < kColumnas; ++i)
                fila.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                 sqlite3_column_bytes(st, i)));
            filas.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(filas);
    }
}

void EscrituraGestor(benchmark::State& state)
{
    Entorno& e = entorno();
    rt::Collection datos;
    auto fila = rt::newCollection();
    e.objetos.booCrearObjeto("FILA", *fila);
    datos.add(fila, "FILA");
    for (int i = 1; i < kColumnas; ++i) {
        const QString p = QStringLiteral("C%1").arg(i);
        if (i % 2)
            e.objetos.AsignarValor("FILA", p, rt::Amount::fromRaw(12345678 + i), *fila);
        else
            e.objetos.AsignarValor("FILA", p, QStringLiteral("texto %1").arg(i), *fila);
    }
    for (auto _ : state) {
        e.bde.booEjecutarSQL("DELETE FROM W", true, true);
        e.bde.Dtb()->beginTrans();
        for (int r = 1; r <= kFilas; ++r) {
            e.objetos.AsignarValor("FILA", "C0", std::int32_t(r), *fila);
            rt::Collection sql;
            if (!e.gestor.booGenerarINSERT("CONEXION_W", datos, e.objetos, sql)
                || !e.bde.booEjecutarSQL(sql.item(1).toText(), true, true)) {
                state.SkipWithError("write failed");
                break;
            }
        }
        e.bde.Dtb()->commitTrans();
    }
}

void EscrituraSqlite(benchmark::State& state)
{
    Entorno& e = entorno();
    sqlite3* db = e.bde.Dtb()->handle();
    for (auto _ : state) {
        sqlite3_exec(db, "DELETE FROM P", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO P VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int r = 1; r <= kFilas; ++r) {
            sqlite3_bind_int(st, 1, r);
            for (int i = 1; i < kColumnas; ++i) {
                if (i % 2) {
                    sqlite3_bind_double(st, i + 1, 1234.5678 + i);
                } else {
                    const QByteArray t = QStringLiteral("texto %1").arg(i).toUtf8();
                    sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

} // namespace

BENCHMARK(LecturaAlmacen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LecturaSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EscrituraGestor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EscrituraSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
