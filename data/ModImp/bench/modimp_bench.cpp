// Loading every print-module manager from the shipped files (object definitions, messages,
// parameters, barcode, error and Internet layouts, page definitions), beside a plain read of
// the same files split into their fields. The two run in turns within each iteration; the
// counter "veces" is the managers' time over the plain read's (the aim is 5 at most).
#include "ClsProcesadorImpresion.h"
#include "GesMI_InterfazAlmac.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "GestorXML.h"
#include "ProcesadorFicheros.h"
#include "clsgestorObjetos.h"

#include "runtime/LineIO.h"
#include "testing/BenchmarkBoxes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const QString kPrn = QStringLiteral(TESVA_MODIMP_DIR "/_PRN/");

bool cargarGestores()
{
    GesMI::clsInterfazAlmac almacen;
    almacen.setStrFicheroObjetos(kPrn + QStringLiteral("OBJ_OBJ.TXT"));
    almacen.setStrFicheroPropiedades(kPrn + QStringLiteral("OBJ_PRO.TXT"));
    clsgestorObjetos objetos;
    GesMI::clsGestorMensajes mensajes;
    mensajes.setStrFicheroMensajes(kPrn + QStringLiteral("MENSAJES.TXT"));
    GesMI::clsGestorParametros parametros;
    clsProcesadorFicheros pdf, log;
    clsGestor_XML xml;
    ClsProcesadorImpresion impresos;
    return objetos.booCargarGestorObjetos(almacen) && mensajes.booCargarTabla() &&
           parametros.booCargar_FicConfiguracion(kPrn + QStringLiteral("PAR_ENTRADA.TXT")) &&
           pdf.booFormatos_Cargar(kPrn + QStringLiteral("F_PDF.TXT")) &&
           log.booFormatos_Cargar(kPrn + QStringLiteral("F_LOG.TXT")) &&
           xml.booCargarFormato(kPrn + QStringLiteral("F_XML.TXT")) &&
           impresos.booCargar(kPrn + QStringLiteral("DEF_IMP.TXT"));
}

// The same files, read twice where a manager reads them twice (the object definitions).
qsizetype leerPlano()
{
    qsizetype campos = 0;
    for (const char* f : {"OBJ_OBJ.TXT", "OBJ_PRO.TXT", "MENSAJES.TXT", "PAR_ENTRADA.TXT", "F_PDF.TXT", "F_LOG.TXT",
                          "F_XML.TXT", "DEF_IMP.TXT"}) {
        QStringList lineas;
        rt::readLines(kPrn + QLatin1String(f), lineas);
        const QChar sep = qstrcmp(f, "DEF_IMP.TXT") == 0 ? u'@' : u'|';
        for (const QString& l : lineas)
            campos += l.split(sep).size();
    }
    return campos;
}

void CargaGestores(benchmark::State& state)
{
    using reloj = std::chrono::steady_clock;
    double plano = 0, gestores = 0;
    for (auto _ : state) {
        const auto t0 = reloj::now();
        benchmark::DoNotOptimize(leerPlano());
        const auto t1 = reloj::now();
        if (!cargarGestores())
            state.SkipWithError("a manager did not load");
        const auto t2 = reloj::now();
        plano += std::chrono::duration<double>(t1 - t0).count();
        gestores += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["plano_ms"] = benchmark::Counter(plano * 1000 / double(state.iterations()));
    state.counters["veces"] = benchmark::Counter(plano > 0 ? gestores / plano : 0);
}

} // namespace

BENCHMARK(CargaGestores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return rt::testing::runBenchmarks(argc, argv);
}
