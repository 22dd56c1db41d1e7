// The records against their plain baselines, each series run in turn within one iteration:
// 100,000 perceptors stored through clsPerceptor.booMEM_BAS beside a prepared-insert loop
// writing the same rows, and their 100,000 "2" lines beside the file processor's own build
// of the same lines from ready record maps and beside the floor of that work: the least code
// that converts, line by line, what the layout reads of the four objects and has the
// processor build the line. Counters give the times and their ratios.
#include "Entorno.h"

#include "ProcesadorFicheros.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "ConversionValores.h"
#include "FuncConversionObjetos.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/Text.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>

#include <map>
#include <vector>

using namespace regtest;

namespace {

// 100,000 perceptors; fewer when REGISTROS_BENCH_PERCEPTORES says so (a run under a profiler).
const int kPerceptores = [] {
    // The variable reads as 0 when it is unset or not a number, so those cases, like zero or a
    // negative count, fall back to 100,000.
    const int n = qEnvironmentVariableIntValue("REGISTROS_BENCH_PERCEPTORES");
    return n > 0 ? n : 100000;
}();

// The data both benchmarks share. Only the declarant is stored here; the perceptors stay in memory
// as ready objects, so building them is never part of a measured time.
struct Banco {
    Banco()
    {
        // This NIF is repeated as a literal in the SQL of vaciar() and of the baseline insert, so
        // the three must change together.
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
    // Adding 10000000 gives eight digits from the first index on: 0 becomes "10000000T" and 99999
    // becomes "10099999T". Each index has a NIF of its own, so each perceptor brings a new person
    // row.
    static QString nif(int i) { return QStringLiteral("%1T").arg(i + 10000000, 8, 10, QLatin1Char('0')); }
    sqlite3* bd() { return ctx().objBDEscritura->Dtb()->handle(); }
    // Brings both tables back to the same start before each series. The declarant's person row is
    // spared because the declarant is stored just once, in the constructor; the other persons must
    // go, or the next series would meet them as existing rows.
    void vaciar()
    {
        sqlite3_exec(bd(), "DELETE FROM PERCEPTOR; DELETE FROM PERSONAS WHERE NIF <> 'B12345674'", nullptr, nullptr,
                     nullptr);
    }

    // Declared before the objects so that it is built first and destroyed last.
    Programa programa;
    rt::CollectionRef declarante, otros;
    std::vector<rt::CollectionRef> perceptores;
};

// Builds the data on the first call and hands the same instance to both benchmarks, so changes one
// of them makes to the objects are seen by the other.
Banco& banco()
{
    // Start-up shows its window: the run needs an application object first.
    static int argc = 1;
    // QApplication keeps using argc and argv for as long as it lives, so they are static like it,
    // and the name is a writable array because argv holds char pointers.
    static char nombre[] = "registros_bench";
    static char* argv[] = {nombre, nullptr};
    static QApplication app(argc, argv);
    static Banco b;
    return b;
}

double segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Each iteration empties the tables and times the plain inserts, then empties them again and times
// the record class. The emptying stays outside both times.
void BM_GrabarPerceptores(benchmark::State& state)
{
    Banco& b = banco();
    double base = 0, registro = 0;
    for (auto _ : state) {
        // Baseline: the same person and perceptor rows through two prepared statements.
        b.vaciar();
        QElapsedTimer t;
        t.start();
        // Preparing and finalizing the statements count in the baseline's time. The loop opens no
        // transaction of its own around the inserts.
        sqlite3_stmt* persona = nullptr;
        sqlite3_stmt* perceptor = nullptr;
        sqlite3_prepare_v2(b.bd(), "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)", -1, &persona, nullptr);
        // Only COD_PER, NIF and RDTOS_CAP_MOB vary from row to row. The province and the rate of
        // 15 repeat what Banco gives its perceptors, and must follow it if that changes.
        sqlite3_prepare_v2(b.bd(),
                           "INSERT INTO PERCEPTOR (NIF_DEC, COD_PER, NIF, COD_REP, NOMBRE_REP, PROVINCIA, "
                           "PROVINCIA_COD, MODALIDAD, EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, BASE_RET_IC, "
                           "RET, RET_IC) VALUES ('B12345674', ?, ?, 0, '', 'VANTORA', 48, 1, 2003, ?, 0, 0, 0, 15, 0)",
                           -1, &perceptor, nullptr);
        for (int i = 0; i < kPerceptores; ++i) {
            const QByteArray nif = Banco::nif(i).toUtf8();
            const QByteArray nombre = QStringLiteral("PERCEPTOR %1").arg(i).toUtf8();
            // SQLITE_TRANSIENT has SQLite take its own copy of the text, as the byte arrays last
            // only one turn of the loop.
            sqlite3_bind_text(persona, 1, nif.constData(), int(nif.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(persona, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
            sqlite3_step(persona);
            // A statement has to be reset before it can be bound and stepped again.
            sqlite3_reset(persona);
            // Codes start at 1, as the record class numbers them in an empty table.
            sqlite3_bind_int(perceptor, 1, i + 1);
            sqlite3_bind_text(perceptor, 2, nif.constData(), int(nif.size()), SQLITE_TRANSIENT);
            // The same amount that Banco builds from a raw count of ten-thousandths: index 0 gives
            // 12345 / 10000 = 1.2345 and index 1 gives 1.2445.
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
        // The collection refers to the shared object, so the save leaves the assigned COD_PER in
        // it. The next iteration stores the same objects again as new ones.
        for (const auto& o : b.perceptores) {
            rt::Collection datos;
            datos.add(o, QStringLiteral("PERCEPTOR"));
            datos.add(b.declarante, QStringLiteral("DECLARANTE"));
            p.booMEM_BAS(datos, true, QStringLiteral("C"));
        }
        registro += segundos(t);
        // The benchmark's own time is that of the record class alone; the baseline shows only in
        // the counters.
        state.SetIterationTime(segundos(t));
    }
    state.counters["base_s"] = base / double(state.iterations());
    state.counters["registro_s"] = registro / double(state.iterations());
    // Both sums cover the same iterations, so their quotient needs no division by the count.
    state.counters["ratio"] = registro / base;
}

// The floor of a perceptor's line. Once: every field counter that layout "2" reads is matched
// to its source, a property of one of the four objects (under its own counter or a duplicated
// one of its tag), with the file form its data type and decimals ask and whether an amount
// loses its point. Per line: the register values are derived from the perceptor, each field is
// converted straight from its object into a record map filled again in place, in the layout's
// order, and the processor builds the line.
class Suelo {
public:
    // The values index the array of sources in linea(), so the order here and there must stay the
    // same.
    enum Objeto { Declarante, Perceptor, Otros, Registro };

    Suelo(TESVA_MAIN& ctx) : m_ctx(ctx)
    {
        auto& objetos = *ctx.objGestorObjetos;
        struct Fuente {
            Objeto objeto;
            QString propiedad;
            Forma forma;
            int decimales;
            bool sinPunto;
        };
        // Source by field counter. emplace keeps the first entry for a counter, so the order of
        // the types below decides who wins: a duplicated counter of DECLARANTE comes before
        // PERCEPTOR's own use of the same number.
        std::map<int, Fuente> fuentes;
        const std::pair<Objeto, const char*> tipos[] = {
            {Declarante, "DECLARANTE"}, {Perceptor, "PERCEPTOR"}, {Otros, "OTROS"}, {Registro, "REG_PERCEPTOR"}};
        for (const auto& [o, nombre] : tipos) {
            const QString tipo = QLatin1String(nombre);
            rt::Collection propiedades;
            objetos.ObtenerListaPropiedades(tipo, propiedades);
            for (const rt::Variant& v : propiedades) {
                const QString p = v.toText();
                const int contador = objetos.lngContador(tipo, p);
                if (contador <= 0)
                    continue;
                const QString dato = objetos.strTipoDato(tipo, p);
                const QString tag = rt::trim(objetos.strTag(tipo, p)).toUpper();
                // Any data type not named here, whatever it is, goes the way of the whole numbers.
                const Forma forma = dato == u"TEXTO" ? Forma::Texto
                                    : dato == u"IMPORTE" || dato == u"PORCENTAJE" || dato == u"REAL"
                                        ? Forma::Importe
                                        : Forma::Entero;
                // IMPORTE is fixed at two decimals; the other types ask the object manager. The
                // register's fields never lose their point, just as the ready maps skip
                // ConvertirImportes for REG_PERCEPTOR.
                const Fuente f{o, p, forma, dato == u"IMPORTE" ? 2 : objetos.intDecimales(tipo, p),
                               o != Registro && tag.contains(QStringLiteral("IMP"))};
                fuentes.emplace(contador, f);
                // A tag item such as "C12" makes the property also the source of counter 12, in
                // the same form. An item that yields 0 does no harm, since the layout loop skips
                // counters that are not positive.
                for (const QString& item : tag.split(u',')) {
                    const QString t = rt::trim(item);
                    if (t.size() > 1 && t.startsWith(u'C'))
                        fuentes.emplace(int(rt::val(t.mid(1))), f);
                }
            }
        }
        // The fields of the layout, in its order.
        QFile f(TESVA_MAIN::strCarpetaPrograma() + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"));
        f.open(QIODevice::ReadOnly);
        // A row starting "2|15|" asks for counter 15, kept under the key K_15. Rows of other
        // record types, with no positive counter or with a counter that has no source are passed
        // over.
        for (const QByteArray& linea : f.readAll().split('\n')) {
            const QList<QByteArray> columnas = linea.split('|');
            if (columnas.size() < 2 || columnas[0].trimmed() != "2")
                continue;
            const int contador = columnas[1].trimmed().toInt();
            const auto it = fuentes.find(contador);
            if (contador <= 0 || it == fuentes.end())
                continue;
            const Fuente& fu = it->second;
            // The keys are made once here, so that linea() composes no key text per field.
            m_campos.push_back({fu.objeto, rt::CollectionKey(fu.propiedad), fu.forma, fu.decimales, fu.sinPunto,
                                rt::CollectionKey(QStringLiteral("K_") + QString::number(contador))});
        }
        // linea() writes the register by position, so its properties must exist beforehand.
        objetos.booCrearObjeto(QStringLiteral("REG_PERCEPTOR"), m_registro);
    }
    std::size_t campos() const { return m_campos.size(); }

    // Changes the perceptor it is given, and reuses the register and the map of this object, so a
    // Suelo can build only one line at a time.
    QString linea(const rt::Collection& declarante, rt::Collection& perceptor, const rt::Collection& otros)
    {
        static const rt::CollectionKey codRep(QStringLiteral("COD_REP")), nif(QStringLiteral("NIF")),
            nombre(QStringLiteral("NOMBRE")), nombreRep(QStringLiteral("NOMBRE_REP")),
            provincia(QStringLiteral("PROVINCIA_COD")), devengo(QStringLiteral("EJ_DEVENGO"));
        // The register values.
        m_registro.itemRef(1) = QString();
        // The register is reused, and only one of positions 1 and 2 is filled below. Without
        // clearing both, the NIF of an earlier perceptor could stay in the other.
        m_registro.itemRef(2) = QString();
        // With COD_REP "0" the NIF goes to position 1 and NOMBRE to 3; with "1" the NIF goes to
        // position 2 and NOMBRE_REP to 3.
        const bool representado = rt::val(perceptor.find(codRep)->toText()) != 0;
        m_registro.itemRef(representado ? 2 : 1) = *perceptor.find(nif);
        m_registro.itemRef(3) = *perceptor.find(representado ? nombreRep : nombre);
        m_registro.itemRef(4) = *perceptor.find(provincia);
        // A reference into the perceptor itself: a year of 2003 is replaced by 0 in the caller's
        // object and stays so, and a later call finds the 0 and leaves it.
        rt::Variant& ejercicio = const_cast<rt::Variant&>(*perceptor.find(devengo));
        if (ejercicio.asLong() == 2003)
            ejercicio = std::int32_t(0);

        const rt::Collection* fuentes[] = {&declarante, &perceptor, &otros, &m_registro};
        int i = 0;
        for (const Campo& c : m_campos) {
            // Each object must hold all the properties listed for its type, because the result of
            // find is used directly.
            const rt::Variant& v = *fuentes[c.objeto]->find(c.propiedad);
            QString t;
            if (c.forma == Forma::Texto) {
                t = rt::trim(v.toText());
            } else if (c.forma == Forma::Entero) {
                t = rt::trim(v.toText());
            } else {
                // Values already held as currency skip the conversion, which is the costlier way
                // for the rest.
                t = strMEM_FIC_Currency(v.type() == rt::vbCurrency ? v.asAmount()
                                                                 : objetos::convertirAlTipo(v, rt::vbCurrency).asAmount(),
                                        c.decimales);
                // A text of 150.00 goes out as 15000.
                if (c.sinPunto)
                    t.remove(u'.');
            }
            // This is what separates whole numbers from texts: an empty number is written as "0",
            // an empty text stays empty.
            if (t.isEmpty() && c.forma != Forma::Texto)
                t = QStringLiteral("0");
            // The fields come in the same order for every line, so each position of the map always
            // belongs to the same key and its text is simply replaced.
            m_mapa.putText(i++, t, &c.clave);
        }
        return m_ctx.objProcesadorFicheros->strMAC_FTO(m_tipo, m_mapa);
    }

private:
    enum class Forma { Texto, Entero, Importe };
    struct Campo {
        Objeto objeto;
        rt::CollectionKey propiedad;
        Forma forma;
        int decimales;
        bool sinPunto;
        rt::CollectionKey clave;
    };
    TESVA_MAIN& m_ctx;
    std::vector<Campo> m_campos;
    rt::Collection m_registro;
    rt::Collection m_mapa;
    const QString m_tipo = QStringLiteral("2");
};

// Times three ways to the same lines: from ready maps, through the floor and through the record
// class. The maps and the floor's field table are prepared before the timing starts.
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
        // Amounts are converted before the duplicated data is added, and only for these three
        // types; the duplicates below take in the register too.
        for (const char* tipo : {"DECLARANTE", "PERCEPTOR", "OTROS"})
            ctx.ConvertirImportes(mapa, QLatin1String(tipo));
        for (const char* tipo : {"DECLARANTE", "PERCEPTOR", "OTROS", "REG_PERCEPTOR"})
            ctx.AgregarDatosDuplicados(mapa, QLatin1String(tipo));
    }
    // The floor builds the very lines of the record.
    Suelo suelo(ctx);
    {
        rt::Collection propias;
        for (int i = 0; i < 50; ++i) {
            // Each call appends its line to the same collection, which counts from 1, hence item(i
            // + 1) below.
            clsPerceptor(ctx).booObtenerRegistros(*b.declarante, *b.perceptores[i], *b.otros, propias);
            const QString linea = suelo.linea(*b.declarante, *b.perceptores[i], *b.otros);
            // An empty line is refused as well, so two empty results cannot pass for a match.
            if (linea.isEmpty() || linea != propias.item(i + 1).toText()) {
                // A difference ends the benchmark before its loop, so no times are given for a
                // floor that does other work.
                state.SkipWithError("the floor's line differs from the record's");
                return;
            }
        }
    }
    double base = 0, minimo = 0, registro = 0;
    const QString tipo = QStringLiteral("2");
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rt::Collection lineas;
        for (const auto& mapa : mapas)
            lineas.add(ctx.objProcesadorFicheros->strMAC_FTO(tipo, mapa));
        base += segundos(t);
        // Using the count keeps the compiler from dropping the work; it comes after the clock is
        // read.
        benchmark::DoNotOptimize(lineas.count());

        rt::Collection delSuelo;
        t.restart();
        // Unlike the series above, this one includes the conversion of the fields and the filling
        // of the map.
        for (const auto& o : b.perceptores)
            delSuelo.add(suelo.linea(*b.declarante, *o, *b.otros));
        minimo += segundos(t);
        benchmark::DoNotOptimize(delSuelo.count());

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
    state.counters["suelo_s"] = minimo / double(state.iterations());
    state.counters["registro_s"] = registro / double(state.iterations());
    // With 2 s for the ready maps, 3 s for the floor and 6 s for the record, ratio is 3,
    // suelo_base 1.5 and registro_suelo 2, the last being what the record costs over the least
    // work.
    state.counters["ratio"] = registro / base;
    state.counters["suelo_base"] = minimo / base;
    state.counters["registro_suelo"] = registro / minimo;
}

} // namespace

// The iterations are fixed, so the library does not repeat the long run to find a count, and
// manual time makes it report what SetIterationTime was given.
BENCHMARK(BM_GrabarPerceptores)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineasPerceptores)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
