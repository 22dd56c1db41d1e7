#include "BenchmarkBoxes.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace rt::testing {

namespace {

constexpr int kTextosGuardados = 8;

std::shared_ptr<BenchmarkBoxes>& servicio()
{
    static std::shared_ptr<BenchmarkBoxes> s = std::make_shared<BenchmarkBoxes>();
    return s;
}

// The display reporter of the format asked for, whose runs carry the boxes shown during them
// as their error.
template <class Base>
class InformeConCajas : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override
    {
        const QString cajas = benchmarkBoxes().take();
        if (cajas.isEmpty()) {
            Base::ReportRuns(runs);
            return;
        }
        std::vector<benchmark::BenchmarkReporter::Run> conError = runs;
        for (benchmark::BenchmarkReporter::Run& r : conError) {
            const std::string previo = r.error_occurred ? r.error_message + "; " : std::string();
            r.error_occurred = true;
            r.error_message = previo + cajas.toStdString();
        }
        Base::ReportRuns(conError);
    }
};

std::unique_ptr<benchmark::BenchmarkReporter> informe(int argc, char** argv)
{
    std::string formato = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            formato = argv[i] + 19;
    if (formato == "json")
        return std::make_unique<InformeConCajas<benchmark::JSONReporter>>();
    return std::make_unique<InformeConCajas<benchmark::ConsoleReporter>>(
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None);
}

} // namespace

BoxAnswer BenchmarkBoxes::show(const Box& box)
{
    std::lock_guard lock(m_mutex);
    ++m_count;
    ++m_total;
    if (m_texts.size() < kTextosGuardados)
        m_texts << box.text;
    std::fprintf(stderr, "Message box during a benchmark: ");
    return StderrBoxes().show(box);
}

QString BenchmarkBoxes::take()
{
    std::lock_guard lock(m_mutex);
    QString r;
    if (m_count > 0) {
        r = QStringLiteral("%1 message box(es) shown: \"%2\"").arg(m_count).arg(m_texts.join(QStringLiteral("\" / \"")));
        if (m_count > m_texts.size())
            r += QStringLiteral(" / ...");
        r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    m_texts.clear();
    m_count = 0;
    return r;
}

std::int64_t BenchmarkBoxes::total()
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

BenchmarkBoxes& benchmarkBoxes()
{
    if (installedBoxes() != servicio())
        installBoxes(servicio());
    return *servicio();
}

int runBenchmarks(int argc, char** argv)
{
    benchmarkBoxes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<benchmark::BenchmarkReporter> pantalla = informe(argc, argv);
    benchmark::RunSpecifiedBenchmarks(pantalla.get());
    benchmark::Shutdown();
    // Boxes shown after the last benchmark (a fixture's end) fail the run as well.
    const QString despues = benchmarkBoxes().take();
    if (!despues.isEmpty())
        std::fprintf(stderr, "After the benchmarks: %s\n", despues.toLocal8Bit().constData());
    return benchmarkBoxes().total() > 0 ? 1 : 0;
}

} // namespace rt::testing
