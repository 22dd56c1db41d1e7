// The entry point of the benchmarks: Google Benchmark's, where any message box shown fails.
#include "BenchmarkBoxes.h"

int main(int argc, char** argv)
{
    return rt::testing::runBenchmarks(argc, argv);
}
