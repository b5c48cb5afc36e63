// Benchmark runner shared by every benchmark file.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
