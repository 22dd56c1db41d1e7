#pragma once
// What the scale benchmarks share: every measured run is a child process (this same program
// started again with a hidden argument) that prepares its work untimed, then times it and
// takes the peak of its resident memory above the footprint it had just before, and sends
// both back through a pipe. The parent turns them into counters beside a baseline measured
// the same way.
//
// A benchmark source registers its work with registrarTrabajo (run in the child) and its
// benchmarks with the usual macros (run in the parent).
#include <QElapsedTimer>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>

namespace escala {

// What a child is asked to do.
struct Encargo {
    QString trabajo;           // the registered name
    QString fichero;           // the generated import file
    QString carpeta;           // a folder of the parent's for files that outlive the child
    std::int64_t perceptores = 0;
};

struct Medida {
    bool correcto = false;
    QString mensaje;           // why the work failed, or what it wants told
    double segundos = 0;
    double kbAntes = 0;        // resident footprint just before the work
    double kbPico = 0;         // peak resident size during the work, less kbAntes
};

// In the child: marks the start and the end of what a work times.
class Cronometro {
public:
    void empezar();
    void terminar();
    const Medida& medida() const { return m_medida; }

private:
    Medida m_medida;
    QElapsedTimer m_reloj;
    bool m_empezado = false, m_terminado = false;
};

// A work: prepares, calls c.empezar(), works, calls c.terminar(); false with a reason when the
// work did not do what it must.
using Trabajo = std::function<bool(const Encargo& e, Cronometro& c, QString& motivo)>;
bool registrarTrabajo(const char* nombre, Trabajo trabajo);

// In the parent.
std::int64_t perceptores();          // --n=N; 1,000,000
QString carpetaTrabajo();            // made in --dir= (the temporary folder unless given), removed at the end of the run
QString ficheroDatos();              // generated once per run (seed 2003)
// A program data database holding the import of the generated file, with its declarant
// ready to be presented (address, summary, presenter): made once per run by a child.
QString baseDatosPreparada();
Medida ejecutar(const QString& trabajo);
// The counters of a measured path beside its baseline; a failed run fails the benchmark and
// the program's exit status.
void informar(benchmark::State& state, const Medida& camino, const Medida& base);
// The counters of the floor of a path's rules beside the path and the baseline.
void informarSuelo(benchmark::State& state, const Medida& camino, const Medida& suelo, const Medida& base);
void anotarFallo(const QString& motivo);

// The program's entry: the child's hidden argument, else the benchmarks.
int principal(int argc, char** argv);

} // namespace escala
