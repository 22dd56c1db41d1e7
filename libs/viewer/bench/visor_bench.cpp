// A declaration with 100,000 perceptors as a diskette filing file: loaded into the viewer's
// tree, beside the file processor verifying the same lines alone (read into memory first).
// Both run interleaved in one process. Counters: records per second, and for the tree load
// the peak memory above the idle program, as a multiple of the file's size.
//
// Targets: the load within 3 times the verification's time; its peak memory above the idle
// program within 3 times the file's size.
#include "ControladorVisor.h"
#include "FicherosPresentacion.h"
#include "clsVisor.h"
#include "forms/FakeForm.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "testing/BenchmarkBoxes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>

namespace {

constexpr int kPerceptores = 100000;

// Bytes the heap holds now.
double enUso()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// The progress window of the load, which notes the most the heap held, every 512 lines.
class AvanceMedido : public ModeloAvance {
public:
    explicit AvanceMedido(double& pico) : m_pico(pico) {}

protected:
    void dejarCorrerEventos() override
    {
        if (++m_pasos % 512 == 0)
            m_pico = std::max(m_pico, enUso());
    }

private:
    double& m_pico;
    int m_pasos = 0;
};

struct Datos {
    QTemporaryDir raiz;
    clsVisor visor;
    QString fichero;
    qint64 tamano = 0;
    QStringList lineas;

    Datos()
    {
        rt::folders::setOverride(rt::folders::Kind::Data, raiz.path() + "/data");
        rt::folders::setOverride(rt::folders::Kind::Config, raiz.path() + "/config");
        visor.strFicheroConfiguracion = raiz.path() + "/config/Visor.ini";
        visor.strBDL = QStringLiteral(TESVA_PROGRAM_DIR "/Visor.MDB");
        visor.strFicFormatoEntrada = QStringLiteral(TESVA_PROGRAM_DIR "/ModImp/_PRN/F_ENT.TXT");
        visor.strMascaraFicDisquete = QStringLiteral("*.*");
        visor.strMascaraFicInternet = QStringLiteral("*.188");
        if (!visor.booInicializar())
            std::abort();
        const clsProcesadorFicheros& p = *visor.GesFicheros;
        QStringList registros{visor::pruebas::declarante(p, "A48000002", "CONSTRUCCIONES UNO SA")};
        for (int i = 1; i <= kPerceptores; ++i)
            registros << visor::pruebas::perceptor(p, "A48000002", QStringLiteral("PERCEPTOR NUMERO %1").arg(i), i);
        fichero = raiz.path() + "/declaracion.txt";
        if (!visor::pruebas::disquete(fichero, registros))
            std::abort();
        tamano = QFile(fichero).size();
        if (!rt::readLines(fichero, lineas))
            std::abort();
    }
};

Datos& datos()
{
    static Datos d;
    return d;
}

void BM_VerificarLineas(benchmark::State& state)
{
    Datos& d = datos();
    for (auto _ : state) {
        int reconocidas = 0;
        for (const QString& l : std::as_const(d.lineas)) {
            rt::Collection errores;
            QString formato;
            reconocidas += d.visor.GesFicheros->booVerificarRegistro_Extendida(l, errores, formato);
        }
        if (reconocidas != kPerceptores + 1)
            state.SkipWithError("lines not recognised");
    }
    state.counters["registros_s"] = benchmark::Counter(double(d.lineas.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CargarArbol(benchmark::State& state)
{
    Datos& d = datos();
    ui::FakeForm forma(QStringLiteral("F_PANTALLA_VISOR"));
    double sobreReposo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double pico = 0;
        ServiciosVisor servicios;
        servicios.crearAvance = [&pico] { return std::make_unique<AvanceMedido>(pico); };
        auto c = std::make_unique<ControladorVisor>(forma, servicios);
        c->objVisor = &d.visor;
        malloc_trim(0);
        const double reposo = enUso();
        state.ResumeTiming();
        c->lblFichero = d.fichero;
        c->CargarArbol(d.fichero);
        state.PauseTiming();
        if (c->Arbol.count() != kPerceptores + 1)
            state.SkipWithError("tree incomplete");
        sobreReposo = std::max(sobreReposo, std::max(pico, enUso()) - reposo);
        c.reset();
        state.ResumeTiming();
    }
    state.counters["registros_s"] = benchmark::Counter(double(kPerceptores + 1), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pico_sobre_reposo_MB"] = sobreReposo / 1e6;
    state.counters["pico_entre_fichero"] = sobreReposo / double(d.tamano);
}

BENCHMARK(BM_VerificarLineas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CargarArbol)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    rt::testing::benchmarkBoxes();
    datos();
    return rt::testing::runBenchmarks(int(args.size()), args.data());
}
