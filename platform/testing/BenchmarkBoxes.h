#pragma once
// No message box may show while a benchmark works. The benchmarks' box service writes each box
// to standard error as it shows and answers it as a headless run does (Cancel, else No, else
// the first button), so the work goes on to its end; it keeps the first texts and the count.
// runBenchmarks() runs the registered benchmarks so that one during which a box showed fails
// with their texts and the program ends with status 1. Code that measures in a child process
// takes the child's boxes with take() and fails the child's work with them.
#include "runtime/MessageBox.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>

namespace rt::testing {

class BenchmarkBoxes : public BoxService {
public:
    BoxAnswer show(const Box& box) override;
    // The boxes shown since the last take, in one line; empty when none showed.
    QString take();
    // Every box shown in this process.
    std::int64_t total();

private:
    std::mutex m_mutex;
    QStringList m_texts;  // the first few since the last take
    std::int64_t m_count = 0, m_total = 0;
};

// The process's service, installed by the first call and again when another took its place.
BenchmarkBoxes& benchmarkBoxes();

// The benchmarks' main: Google Benchmark's, with the service installed and any box a failure.
int runBenchmarks(int argc, char** argv);

} // namespace rt::testing
