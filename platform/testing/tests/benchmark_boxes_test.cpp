// The benchmarks' main: a message box shown during a benchmark fails that benchmark with the
// box's text and ends the run with status 1; a benchmark without a box is reported as usual.
#include "testing/BenchmarkBoxes.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

namespace {

TEST(BenchmarkBoxes, ABoxDuringABenchmarkFailsItWithItsTextAndTheRun)
{
    // The box service is shared by the whole process, so the one in place is kept and put back
    // after the run.
    const std::shared_ptr<rt::BoxService> antes = rt::installedBoxes();
    // One iteration, so the box is shown once and the total expected below is 1.
    benchmark::RegisterBenchmark("ConCaja", [](benchmark::State& state) {
        for (auto _ : state)
            rt::showBox(QStringLiteral("No se pudo encontrar el mensaje 'M_X'"), rt::BoxKind::Critical, QString());
    })->Iterations(1);
    benchmark::RegisterBenchmark("SinCaja", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(state.iterations());
    })->Iterations(1);
    // Writable arrays, since argv holds char*; the filter picks the two benchmarks registered
    // above.
    char programa[] = "benchmark_boxes_test", filtro[] = "--benchmark_filter=(Con|Sin)Caja";
    char* argv[] = {programa, filtro, nullptr};
    testing::internal::CaptureStdout();
    const int estado = rt::testing::runBenchmarks(2, argv);
    const std::string salida = testing::internal::GetCapturedStdout();
    // Put back before the checks, because a failing ASSERT leaves the test at once.
    rt::installBoxes(antes);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(rt::testing::benchmarkBoxes().total(), 1);
    const auto con = salida.find("ConCaja"), sin = salida.find("SinCaja");
    ASSERT_NE(con, std::string::npos) << salida;
    ASSERT_NE(sin, std::string::npos) << salida;
    // Each check reads only its benchmark's line, from the name to the line's end, so an error
    // reported for one cannot count for the other.
    const std::string lineaCon = salida.substr(con, salida.find('\n', con) - con);
    const std::string lineaSin = salida.substr(sin, salida.find('\n', sin) - sin);
    EXPECT_NE(lineaCon.find("ERROR OCCURRED"), std::string::npos) << lineaCon;
    EXPECT_NE(lineaCon.find("No se pudo encontrar el mensaje 'M_X'"), std::string::npos) << lineaCon;
    EXPECT_EQ(lineaSin.find("ERROR"), std::string::npos) << lineaSin;
}

} // namespace
