// A declarant with many perceptors handed off (load, validation, lines, data file) beside one
// SELECT of the same rows writing 250-character lines; and as many perceptor records through
// the import callbacks' check and store beside plain INSERTs. Interleaved in one run.
// TESVA_BENCH_PERCEPTORES sets the number of perceptors (100,000 unless set).
#include "ClsPresentacion.h"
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

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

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
    std::shared_ptr<rt::RecordingBoxes> cajas = std::make_shared<rt::RecordingBoxes>();
    rt::CollectionRef dec;
    int n = numero();

    Fixture()
    {
        rt::installBoxes(cajas);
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
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_EntregaDeclarante(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        ClsPresentacion p(f.programa.ctx());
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
        clsGesPresentacion gestor;
        rt::Collection filas;
        auto fila = rt::newCollection();
        fila->add(rt::Variant(QStringLiteral("A48000012")), QStringLiteral("NIF"));
        fila->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
        filas.add(fila);
        bool refresco = false;
        benchmark::DoNotOptimize(p.booRealizarPresentacion(filas, QStringLiteral("P"), refresco, gestor));
    }
    state.counters["lineas"] = double(QFile(rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT"))).size() / 252);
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
        imp.booImportar(*grupoDec, QStringLiteral("DECLARANTE"), true, true, textos);
        ctx.objBDEscritura->Dtb()->beginTrans();
        for (int i = 0; i < f.n; ++i) {
            auto m = rt::newCollection();
            m->add(rt::Variant(QStringLiteral("A48000099")), QStringLiteral("K_203"));
            m->add(rt::Variant(nif(i)), QStringLiteral("K_205"));
            m->add(rt::Variant(QStringLiteral("PERCEPTOR IMPORTADO")), QStringLiteral("K_207"));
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
                             {rt::Variant(QStringLiteral("A48000099")), rt::Variant(nif(i)),
                              rt::Variant(QStringLiteral("PERCEPTOR IMPORTADO")), rt::Variant(100.0)});
        d->commitTrans();
    }
}

} // namespace

BENCHMARK(BM_SelectLineas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EntregaDeclarante)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertPlano)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportarPerceptores)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
