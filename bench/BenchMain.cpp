// The one main() of the benchmarks; each file only registers its own.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
