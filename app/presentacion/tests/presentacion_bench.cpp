// A declarant with many perceptors handed off (load, validation, lines, data file) beside one
// SELECT of the same rows writing 250-character lines; and as many perceptor records through
// the import callbacks' check and store beside plain INSERTs. Interleaved in one run.
// Each has a third series, the floor: the same rules in the least code (the same rows read,
// the same checks of the validation manager, the same conversions and record layouts, the
// same rows written), without the generic mappings, generated statements and collections of
// the record classes.
// TESVA_BENCH_PERCEPTORES sets the number of perceptors (100,000 unless set).
#include "BibliotecasPrograma.h"
#include "ClsPresentacion.h"
#include "Mdi.h"
#include "Datos.h"
#include "Entorno.h"
#include "F_IMPRESORA.h"
#include "clsArbolErrores.h"
#include "clsGrupoErrores.h"
#include "clsDeclaracion.h"
#include "clsImportador.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "clsGesVal188.h"
#include "clsgestorObjetos.h"
#include "FuncConversionYColecciones.h"
#include "SueloEntrega.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "testing/BenchmarkBoxes.h"
#include "BFG_FIC.h"
#include "runtime/Text.h"
#include "BFG_FOR.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

using namespace regtest;

namespace {

int numero()
{
    const QByteArray v = qgetenv("TESVA_BENCH_PERCEPTORES");
    return v.isEmpty() ? 100000 : v.toInt();
}
QString nif(int n)
{
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const int base = 10000000 + n;
    return QString::number(base) + QLatin1Char(letras[base % 23]);
}

struct Fixture {
    Programa programa;
    rt::CollectionRef dec;
    int n = numero();

    Fixture()
    {
        TESVA_MAIN& ctx = programa.ctx();
        prueba::grabarPresentador(ctx);
        dec = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("A48000012")}, {"NOMBRE", QStringLiteral("UNO SA")},
                                         {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("NUEVA")},
                                         {"NUMERO", std::int32_t(2)}, {"MUNICIPIO", QStringLiteral("GETXO")},
                                         {"PROVINCIA_COD", std::int32_t(48)}, {"PROVINCIA", QStringLiteral("VANTORA")},
                                         {"CP", QStringLiteral("48990")}, {"TIPO_CONTACTO", QStringLiteral("P")}});
        rt::Collection dd;
        dd.add(dec, QStringLiteral("DECLARANTE"));
        clsRetenedor(ctx).booMEM_BAS(dd, true, "C");
        auto per = objeto(ctx, "PERCEPTOR", {{"NIF", nif(0)}, {"COD_REP", QStringLiteral("0")},
                                             {"NOMBRE", QStringLiteral("ALFA ALFA JON")}, {"PROVINCIA_COD", std::int32_t(48)},
                                             {"MODALIDAD", std::int32_t(1)}, {"RDTOS_CAP_MOB", importe("100")},
                                             {"BASE_RET_IC", importe("100")}, {"RET", importe("15")},
                                             {"RET_IC", importe("15")}, {"EJ_DEVENGO", std::int32_t(2002)}});
        rt::Collection dper;
        dper.add(per, QStringLiteral("PERCEPTOR"));
        dper.add(dec, QStringLiteral("DECLARANTE"));
        clsPerceptor(ctx).booMEM_BAS(dper, true, "C");
        // Copies of that perceptor and its person under new NIFs and codes.
        const db::DatabaseRef& d = ctx.objBDEscritura->Dtb();
        auto copia = [&](const char* tabla, const QStringList& cambiar) {
            QStringList campos = d->fieldNames(QString::fromLatin1(tabla)), valores;
            for (const QString& c : campos)
                valores << (cambiar.contains(c, Qt::CaseInsensitive) ? QStringLiteral("?") : c);
            return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE NIF = ?")
                .arg(QLatin1String(tabla), campos.join(u','), valores.join(u','));
        };
        const QString persona = copia("PERSONAS", {QStringLiteral("NIF")});
        QStringList cambiosPer{QStringLiteral("NIF"), QStringLiteral("COD_PER")};
        const QString perceptor = copia("PERCEPTOR", cambiosPer);
        d->beginTrans();
        for (int i = 1; i < n; ++i) {
            d->openRecordset(persona, {rt::Variant(nif(i)), rt::Variant(nif(0))});
            std::vector<rt::Variant> v;
            for (const QString& c : d->fieldNames(QStringLiteral("PERCEPTOR")))
                if (c.compare(QStringLiteral("NIF"), Qt::CaseInsensitive) == 0)
                    v.emplace_back(nif(i));
                else if (c.compare(QStringLiteral("COD_PER"), Qt::CaseInsensitive) == 0)
                    v.emplace_back(std::int32_t(i + 1));
            v.emplace_back(nif(0));
            d->openRecordset(perceptor, v);
        }
        d->commitTrans();
        auto resumen = objeto(ctx, "DEC_188", {{"ACCESO", QStringLiteral("S")}, {"DICIEMBRE", importe("15") * n},
                                               {"TOTAL", importe("15") * n}});
        rt::Collection ds;
        ds.add(resumen, QStringLiteral("DEC_188"));
        ds.add(dec, QStringLiteral("DECLARANTE"));
        clsDeclaracion(ctx).booMEM_BAS(ds, false, "C");
        prueba::copiarFormatoErrores(programa.programa());
    }
};
// Imported perceptors: persons of their own (the handed-off declarant's keep their names),
// with a name that passes the checks.
constexpr const char* kImportado = "IMPORTADO IMPORTADO MIREN";

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The hand-off's data file and the floor's, kept once each has run.
QString ficheroEntrega()
{
    return fixture().programa.carpetas.file(QStringLiteral("entrega.txt"));
}
QString ficheroSuelo()
{
    return fixture().programa.carpetas.file(QStringLiteral("suelo.txt"));
}

// Once both have run, whichever ran first: their data files are the same bytes.
void compararConSuelo(benchmark::State& state)
{
    if (!QFile::exists(ficheroEntrega()) || !QFile::exists(ficheroSuelo()))
        return;
    const bool igual = booCompararFicheros(ficheroEntrega(), ficheroSuelo());
    state.counters["igual"] = igual ? 1 : 0;
    if (!igual)
        state.SkipWithError("the hand-off's data file and the floor's differ");
}

void BM_EntregaDeclarante(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        GesPresentacionPrograma gestor;
        auto presentacion = std::make_shared<ClsPresentacion>(f.programa.ctx());
        ClsPresentacion& p = *presentacion;
        p.strProgramaModulo = QStringLiteral(MODULO_STUB);
        p.mostrarOpciones = [](clsGesPresentacion& g) {
            F_IMPRESORA& o = g.frmImpresora();
            o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
            o.booAceptarPulsado = true;
        };
        p.mostrarArbol = [](clsGesPresentacion& g) {
            if (qEnvironmentVariableIsSet("TESVA_BENCH_DETALLE"))
                for (const rt::Variant& v : *g.objArbolErrores().colErrores)
                    for (const rt::Variant& e : *v.as<clsGrupoErrores>()->colErrores)
                        fprintf(stderr, "%s\n", qPrintable(e.as<rt::Collection>()->item(1).toText()));
        };
        if (!booPrepararPresentacion(f.programa.ctx(), QStringLiteral("C"), gestor, presentacion)) {
            state.SkipWithError("the presentation's configuration did not load");
            break;
        }
        rt::Collection filas;
        auto fila = rt::newCollection();
        fila->add(rt::Variant(QStringLiteral("A48000012")), QStringLiteral("NIF"));
        fila->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
        filas.add(fila);
        bool refresco = false;
        state.ResumeTiming();
        benchmark::DoNotOptimize(p.booRealizarPresentacion(filas, QStringLiteral("P"), refresco, gestor.gestor()));
        state.PauseTiming();
        gestor.Cerrar();
        state.ResumeTiming();
    }
    const QString datos = rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT"));
    state.counters["lineas"] = double(QFile(datos).size() / 252);
    QFile::remove(ficheroEntrega());
    QFile::copy(datos, ficheroEntrega());
    compararConSuelo(state);
}

void BM_SelectLineas(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString destino = f.programa.carpetas.file(QStringLiteral("lineas.txt"));
    for (auto _ : state) {
        QFile out(destino);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        db::Cursor c = f.programa.ctx().objBDEscritura->Dtb()->query(
            QStringLiteral("SELECT * FROM PERCEPTOR WHERE NIF_DEC = ? ORDER BY NIF"), {rt::Variant(QStringLiteral("A48000012"))});
        while (c.next()) {
            QString l;
            for (int i = 0; i < c.fieldCount(); ++i)
                l += c.text(i);
            rt::writeLine(out, l.leftJustified(250, u' ', true));
        }
    }
}

// The hand-off's floor (the same rules in the least code).
void BM_EntregaSuelo(benchmark::State& state)
{
    Fixture& f = fixture();
    std::int64_t lineas = 0;
    for (auto _ : state)
        lineas = suelo::entregar(f.programa.ctx(), QStringLiteral("A48000012"), ficheroSuelo());
    state.counters["lineas"] = double(lineas);
    compararConSuelo(state);
}

void BM_ImportarPerceptores(benchmark::State& state)
{
    Fixture& f = fixture();
    TESVA_MAIN& ctx = f.programa.ctx();
    auto decMac = rt::newCollection();
    decMac->add(rt::Variant(QStringLiteral("A48000099")), QStringLiteral("K_103"));
    decMac->add(rt::Variant(QStringLiteral("IMPORTADA SA")), QStringLiteral("K_104"));
    int ronda = 0;
    for (auto _ : state) {
        ++ronda;
        clsImportador imp(ctx);
        clsArbolErrores arbol;
        rt::Collection textos;
        auto grupoDec = rt::newCollection();
        grupoDec->add(decMac, QStringLiteral("DECLARANTE"));
        // The declarant's record first, as the import takes it: its groups are the perceptors' parents.
        bool rechazar = false, existe = false;
        imp.booValidar(*grupoDec, QStringLiteral("DECLARANTE"), arbol, QStringLiteral("K_1"), QString(), rechazar, existe);
        imp.booImportar(*grupoDec, QStringLiteral("DECLARANTE"), true, true, textos);
        ctx.objBDEscritura->Dtb()->beginTrans();
        for (int i = 0; i < f.n; ++i) {
            auto m = rt::newCollection();
            m->add(rt::Variant(QStringLiteral("A48000099")), QStringLiteral("K_203"));
            m->add(rt::Variant(nif(f.n + i)), QStringLiteral("K_205"));
            m->add(rt::Variant(QString::fromLatin1(kImportado)), QStringLiteral("K_207"));
            m->add(rt::Variant(QStringLiteral("48")), QStringLiteral("K_208"));
            m->add(rt::Variant(QStringLiteral("10000")), QStringLiteral("K_216"));
            auto g = rt::newCollection();
            g->add(decMac, QStringLiteral("DECLARANTE"));
            g->add(m, QStringLiteral("PERCEPTOR"));
            bool r = false, e = false;
            imp.booValidar(*g, QStringLiteral("PERCEPTOR"), arbol, QStringLiteral("K_") + QString::number(i + 2),
                           QStringLiteral("K_1"), r, e);
            imp.booImportar(*g, QStringLiteral("PERCEPTOR"), false, true, textos);
        }
        ctx.objBDEscritura->Dtb()->commitTrans();
    }
}

// The import's floor: for each perceptor record the same objects filled from the record's
// fields (the layout's four), the same normalised names, province, presenter's contact and
// declarant look-up, the same error-tree group and checks, then the next code, the person row
// (already there: its name is updated) and the perceptor row, through prepared statements.
struct Sentencia {
    sqlite3_stmt* s = nullptr;
    Sentencia(sqlite3* db, const QString& sql) { sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr); }
    ~Sentencia() { sqlite3_finalize(s); }
    Sentencia& texto(int i, const QString& t)
    {
        const QByteArray b = t.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int paso()
    {
        const int rc = sqlite3_step(s);
        return rc;
    }
    void fin()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
void BM_ImportarSuelo(benchmark::State& state)
{
    Fixture& f = fixture();
    TESVA_MAIN& ctx = f.programa.ctx();
    clsgestorObjetos& go = *ctx.objGestorObjetos;
    clsGesVal188& val = *ctx.objGesVal188;
    const db::DatabaseRef& d = ctx.objBDEscritura->Dtb();
    const QString decNif = QStringLiteral("A48000098");
    if (!ctx.booExisteRetenedor(decNif)) {
        auto dec = objeto(ctx, "DECLARANTE", {{"NIF", decNif}, {"NOMBRE", QStringLiteral("SUELO SA")}});
        rt::Collection dd;
        dd.add(dec, QStringLiteral("DECLARANTE"));
        clsRetenedor(ctx).booMEM_BAS(dd, true, "C");
    }
    const std::vector<suelo::ColumnaPerceptor> cols = suelo::columnasPerceptor(ctx);
    QStringList nombres{QStringLiteral("NIF_DEC")}, marcas{QStringLiteral("?")};
    for (const suelo::ColumnaPerceptor& c : cols) {
        nombres << c.propiedad;
        marcas << QStringLiteral("?");
    }
    sqlite3* db = d->handle();
    Sentencia contacto(db, QStringLiteral("SELECT NOM_CONTACTO FROM PRESENTADOR"));
    Sentencia existe(db, QStringLiteral("SELECT NIF FROM DECLARANTE WHERE NIF = ?"));
    Sentencia maximo(db, QStringLiteral("SELECT MAX(COD_PER) FROM PERCEPTOR"));
    Sentencia persona(db, QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"));
    Sentencia nombre(db, QStringLiteral("UPDATE PERSONAS SET NOMBRE = ? WHERE NIF = ?"));
    Sentencia fila(db, QStringLiteral("INSERT INTO PERCEPTOR (%1) VALUES (%2)").arg(nombres.join(u','), marcas.join(u',')));
    const QString per_ = QStringLiteral("PERCEPTOR"), reg_ = QStringLiteral("REG_PERCEPTOR"), dec_ = QStringLiteral("DECLARANTE");
    const QString grupo = ctx.ObtenerMensaje(QStringLiteral("GRP"), 4, QStringLiteral("C")) + QStringLiteral(": ");
    auto listaProvincias = ctx.colListas->object<rt::Collection>(QStringLiteral("PROVINCIAS"));
    std::map<std::int32_t, QString> provincias;
    for (auto _ : state) {
        d->execute(QStringLiteral("DELETE FROM PERCEPTOR WHERE NIF_DEC = '") + decNif + u'\'');
        clsArbolErrores arbol;
        // The declarant's groups, parents of the perceptors' as in the import.
        arbol.AgregarGrupo(ctx.ObtenerMensaje(QStringLiteral("GRP"), 2, QStringLiteral("C")) + QStringLiteral(": ") +
                               TESVA_MAIN::strFormatearNombre(QStringLiteral("IMPORTADA SA"), decNif),
                           QStringLiteral("K_1"), QString(), true, QStringLiteral("INFORMATIVO"));
        arbol.AgregarGrupo(ctx.ObtenerMensaje(QStringLiteral("GRP"), 3, QStringLiteral("C")) + QStringLiteral(": "),
                           QStringLiteral("K_1_PER"), QStringLiteral("K_1"), true, QStringLiteral("GRUPO"));
        d->beginTrans();
        for (int i = 0; i < f.n; ++i) {
            // The record's fields.
            const QString k203 = decNif, k205 = nif(f.n + i), k207 = QString::fromLatin1(kImportado),
                          k208 = QStringLiteral("48"), k216 = QStringLiteral("10000");
            if (rt::trim(k203).toUpper() != rt::trim(decNif).toUpper())
                continue;
            auto per = rt::newCollection(), reg = rt::newCollection(), dec = rt::newCollection();
            go.booCrearObjeto(per_, *per);
            go.booCrearObjeto(reg_, *reg);
            go.AsignarValor(reg_, QStringLiteral("NIF_PER"), k205, *reg);
            go.AsignarValor(reg_, QStringLiteral("NOMBRE"), k207, *reg);
            go.AsignarValor(reg_, QStringLiteral("PROVINCIA_COD"), std::int32_t(k208.toInt()), *reg);
            go.AsignarValor(per_, QStringLiteral("BASE_RET_IC"), rt::Amount::fromDouble(curFic_VAL(k216, QStringLiteral("E"))),
                            *per);
            const QString np = rt::trim(k205);
            go.AsignarValor(per_, QStringLiteral("NIF"), np, *per);
            go.AsignarValor(per_, QStringLiteral("COD_REP"), QStringLiteral("0"), *per);
            go.AsignarValor(per_, QStringLiteral("NOMBRE"), TESVA_MAIN::strFormatearNombre(rt::trim(k207), np), *per);
            const std::int32_t cod = k208.toInt();
            go.AsignarValor(per_, QStringLiteral("PROVINCIA_COD"), cod, *per);
            auto hallada = provincias.find(cod);
            if (hallada == provincias.end()) {
                QString p;
                clsImportador(ctx).booObtenerDescProv(*listaProvincias, cod, QStringLiteral("C"), p);
                hallada = provincias.emplace(cod, p).first;
            }
            go.AsignarValor(per_, QStringLiteral("PROVINCIA"), hallada->second, *per);
            // The declarant.
            go.booCrearObjeto(dec_, *dec);
            const QString nombreDec = TESVA_MAIN::strFormatearNombre(QStringLiteral("IMPORTADA SA"), decNif);
            go.AsignarValor(dec_, QStringLiteral("NIF"), decNif, *dec);
            go.AsignarValor(dec_, QStringLiteral("NOMBRE"), nombreDec, *dec);
            const QString persona2 = TESVA_MAIN::strFormatearNombre(QString(), QStringLiteral("00000002W"));
            QString tipo = QStringLiteral("R");
            if (persona2 != nombreDec) {
                tipo = QStringLiteral("O");
                if (contacto.paso() == SQLITE_ROW &&
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(contacto.s, 0))) == persona2)
                    tipo = QStringLiteral("P");
                contacto.fin();
            }
            go.AsignarValor(dec_, QStringLiteral("TIPO_CONTACTO"), tipo, *dec);
            go.AsignarValor(dec_, QStringLiteral("TIPO"), QStringLiteral("N"), *dec);
            bool existente = existe.texto(1, decNif).paso() == SQLITE_ROW;
            existe.fin();
            benchmark::DoNotOptimize(existente);
            arbol.AgregarGrupo(grupo + rt::trim(k207), QStringLiteral("K_") + QString::number(i + 2), QStringLiteral("K_1_PER"),
                               true, QStringLiteral("INFORMATIVO"));
            rt::Collection errores;
            val.booValidarPerceptor(*per, *dec, QStringLiteral("C"), errores);
            // The store.
            std::int32_t codPer = 1;
            if (maximo.paso() == SQLITE_ROW && sqlite3_column_type(maximo.s, 0) != SQLITE_NULL)
                codPer = sqlite3_column_int(maximo.s, 0) + 1;
            maximo.fin();
            go.AsignarValor(per_, QStringLiteral("COD_PER"), codPer, *per);
            rt::Variant nom = QString();
            go.RecuperarValor(per_, QStringLiteral("NOMBRE"), nom, *per);
            const bool duplicada = persona.texto(1, np).texto(2, nom.toText()).paso() != SQLITE_DONE;
            persona.fin();
            fila.texto(1, decNif);
            for (std::size_t c = 0; c < cols.size(); ++c) {
                // A variable of the property's type, as the record classes read it.
                rt::Variant v = cols[c].tipo == u"CUR"   ? rt::Variant(rt::Amount())
                                : cols[c].tipo == u"LNG" ? rt::Variant(std::int32_t(0))
                                                         : rt::Variant(QString());
                go.RecuperarValor(per_, cols[c].propiedad, v, *per);
                const int at = int(c) + 2;
                if (cols[c].tipo == u"CUR")
                    sqlite3_bind_double(fila.s, at, v.toDouble());
                else if (cols[c].tipo == u"LNG")
                    sqlite3_bind_int(fila.s, at, int(v.toDouble()));
                else if (!v.toText().isEmpty())
                    fila.texto(at, v.toText());
            }
            fila.paso();
            fila.fin();
            if (duplicada) {
                nombre.texto(1, nom.toText()).texto(2, np).paso();
                nombre.fin();
            }
        }
        d->commitTrans();
    }
}

void BM_InsertPlano(benchmark::State& state)
{
    Fixture& f = fixture();
    const db::DatabaseRef& d = f.programa.ctx().objBDEscritura->Dtb();
    d->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS PLANO (NIF_DEC TEXT, NIF TEXT, NOMBRE TEXT, BASE REAL)"));
    for (auto _ : state) {
        d->execute(QStringLiteral("DELETE FROM PLANO"));
        d->beginTrans();
        for (int i = 0; i < f.n; ++i)
            d->openRecordset(QStringLiteral("INSERT INTO PLANO VALUES (?, ?, ?, ?)"),
                             {rt::Variant(QStringLiteral("A48000099")), rt::Variant(nif(f.n + i)),
                              rt::Variant(QString::fromLatin1(kImportado)), rt::Variant(100.0)});
        d->commitTrans();
    }
}

} // namespace

BENCHMARK(BM_SelectLineas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EntregaSuelo)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EntregaDeclarante)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertPlano)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportarSuelo)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportarPerceptores)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "offscreen");
    QApplication app(argc, argv);
    return rt::testing::runBenchmarks(argc, argv);
}
