// Speed of building and splitting records: a 250-character layout of 30 fields, against a
// plain loop that copies 250-byte records into a buffer.
#include "ProcesadorFicheros.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// All benchmarks run this fixed number of passes, so their times can be compared directly.
constexpr int kRegistros = 1'000'000;

// 250 characters in 30 field slots (24 plain fields and a table of 3 rows of 2): the record
// type, texts, plain and signed numbers, amounts with implied decimals, marked numbers.
struct Banco {
    // Prepares everything the timed loops use: writes and loads the layout, fills the values and
    // builds one record to split. The values must follow the order of the definitions, since both
    // sides are numbered separately.
    Banco()
    {
        QStringList lineas;
        int contador = 0;
        auto linea = [&](const QString& nombre, const QString& tipo, int longitud, const QString& ciego = {},
                         const QString& define = {}) {
            // Each arg call fills the lowest place markers still open, so the order of the calls
            // decides which column a text lands in.
            lineas << QStringLiteral("1|%1|%2|%3|%4|%5|%6").arg(++contador).arg(nombre, tipo).arg(longitud).arg(ciego, define);
        };
        linea("TIPO", "TXT", 1, "1", "S");
        linea("MODELO", "NUM", 3, "188", "S");
        linea("EJERCICIO", "NUM", 4);
        linea("NIF", "TXT", 9);
        linea("NOMBRE", "TXT", 32);
        for (int i = 0; i < 6; ++i)
            linea(QStringLiteral("IMPORTE%1").arg(i), "CENT", 13);
        for (int i = 0; i < 4; ++i)
            linea(QStringLiteral("SALDO%1").arg(i), "CENT+-", 14);
        for (int i = 0; i < 4; ++i)
            linea(QStringLiteral("NUMERO%1").arg(i), "NUM+-", 5);
        linea("PORCENTAJE", "DEC3+-", 8);
        linea("CODIGO", "NE+", 4);
        linea("PROVINCIA", "NNE+-", 3);
        // Three rows of two fields. The declared lengths add up to 243, rows included; the
        // remaining 7 characters come from types wider in the record than declared, as marked
        // numbers are.
        lineas << QStringLiteral("1|TAB|T|3|2");
        // These fields have counter 0 and do not advance contador, so DOMICILIO continues with 23
        // after PROVINCIA with 22.
        lineas << QStringLiteral("1|0|CLAVE|TXT|2") << QStringLiteral("1|0|VALOR|NUM|3");
        linea("DOMICILIO", "TXT", 9);
        linea("RESTO", "TXT", 1);
        path = dir.path() + QStringLiteral("/F_BENCH.TXT");
        rt::writeLines(path, lineas);
        if (!p.booFormatos_Cargar(path))
            std::abort();
        longitud = p.colFormatos().object<ClsFormato>("1")->lnglongitud();

        valores.add(QStringLiteral("1"), QStringLiteral("K_1"));
        valores.add(QStringLiteral("188"), QStringLiteral("K_2"));
        valores.add(QStringLiteral("2003"), QStringLiteral("K_3"));
        valores.add(QStringLiteral("12345678Z"), QStringLiteral("K_4"));
        valores.add(QStringLiteral("EMPRESA DE PRUEBAS, S.A."), QStringLiteral("K_5"));
        // k takes over from the five keys written out above and must step once per plain field,
        // ending with K_24 for RESTO.
        int k = 6;
        // Gives 1000.0, 1037.11, 1074.22 and so on, so the decimals have one or two digits.
        for (int i = 0; i < 6; ++i)
            valores.add(QStringLiteral("%1.%2").arg(1000 + i * 37).arg(i * 11 % 100), QStringLiteral("K_%1").arg(k++));
        for (int i = 0; i < 4; ++i)
            valores.add(QStringLiteral("-%1.5").arg(250 + i), QStringLiteral("K_%1").arg(k++));
        for (int i = 0; i < 4; ++i)
            valores.add(QString::number(i * 7), QStringLiteral("K_%1").arg(k++));
        valores.add(QStringLiteral("12.5"), QStringLiteral("K_%1").arg(k++));
        valores.add(QStringLiteral("48"), QStringLiteral("K_%1").arg(k++));
        valores.add(QStringLiteral("-1"), QStringLiteral("K_%1").arg(k++));
        // The value of a table is a list of rows, and each row is keyed by field name because its
        // fields have no counter.
        auto filas = rt::newCollection();
        for (int i = 0; i < 3; ++i) {
            auto fila = rt::newCollection();
            fila->add(QStringLiteral("C%1").arg(i), QStringLiteral("CLAVE"));
            fila->add(QString::number(i * 100), QStringLiteral("VALOR"));
            filas->add(fila);
        }
        valores.add(filas, QStringLiteral("T"));
        valores.add(QStringLiteral("CALLE"), QStringLiteral("K_%1").arg(k++));
        valores.add(QStringLiteral("X"), QStringLiteral("K_%1").arg(k++));
        registro = p.strMAC_FTO("1", valores);
        // Stops the program if layout and record disagree, since the figures would then be for
        // another length.
        if (longitud != 250 || registro.size() != longitud)
            std::abort();
    }
    QTemporaryDir dir;
    QString path;
    clsProcesadorFicheros p;
    rt::Collection valores;
    QString registro;
    int longitud = 0;
};

// Built on the first call and shared afterwards. The benchmarks call it before their loop, which
// keeps the preparation out of the measured time.
Banco& banco()
{
    static Banco b;
    return b;
}

void Copia(benchmark::State& state)
{
    const int n = banco().longitud;
    std::vector<char> origen(std::size_t(n) * 16, 'x');
    std::vector<char> destino(static_cast<std::size_t>(n));
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through 16 source records: pass 17 reads from offset 250 again. The two calls
        // below keep the compiler from dropping the copy.
        std::memcpy(destino.data(), origen.data() + (i++ % 16) * std::size_t(n), std::size_t(n));
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["record_length"] = n;
}

void Construir(benchmark::State& state)
{
    Banco& b = banco();
    for (auto _ : state) {
        // The string is created and released within the pass, so both costs are included.
        QString r = b.p.strMAC_FTO(QStringLiteral("1"), b.valores);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void Descomponer(benchmark::State& state)
{
    Banco& b = banco();
    rt::Collection datos;
    QString formato;
    for (auto _ : state) {
        // Emptied so that each pass starts with the same formato and not with the result of the
        // previous one.
        formato.clear();
        benchmark::DoNotOptimize(b.p.booFTO_MAC(b.registro, datos, formato));
    }
    state.SetItemsProcessed(state.iterations());
}

// Splits the same record as Descomponer, but through the call that takes no formato.
void DescomponerCOL(benchmark::State& state)
{
    Banco& b = banco();
    rt::Collection datos;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.p.booFTO_COL(b.registro, datos));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(Copia)->Iterations(kRegistros);
BENCHMARK(Construir)->Iterations(kRegistros);
BENCHMARK(Descomponer)->Iterations(kRegistros);
BENCHMARK(DescomponerCOL)->Iterations(kRegistros);
