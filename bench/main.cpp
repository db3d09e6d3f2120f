#include <benchmark/benchmark.h>

#include "platform/log.h"

int main(int argc, char** argv) {
    // The benchmark worlds have no game data on purpose; their warnings are noise here.
    ws::setLogQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
