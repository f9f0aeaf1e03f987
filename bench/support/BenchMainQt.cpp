// The main of the benchmarks that need Qt: an application on the offscreen
// platform and the heap kept as the program keeps it, then every benchmark
// the command line selects.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "platform/memory/StartupHeap.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The heap as the program keeps it, for the products and their floors alike.
    platform::memory::KeepHeapForLargeLists();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
