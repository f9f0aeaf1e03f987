#pragma once
// The time per item of a benchmark that handles `items` items an iteration:
// the counter "per_item", shown in the reporter's time scale. Benchmarks run
// at several sizes print with it how their cost grows with the items.
#include <benchmark/benchmark.h>

namespace kelvo::bench {

inline void SetPerItem(benchmark::State& state, int items)
{
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

}  // namespace kelvo::bench
