// An operation and its baseline measured in turns within one benchmark run:
// each iteration runs both, one after the other, the order swapped every
// other iteration, so that both see the same load of the machine. The
// figures are the medians of each side and their ratio (operation / base),
// reported as the benchmark's counters:
//   operacion_ms  median of the operation
//   base_ms       median of the baseline
//   razon         operacion_ms / base_ms
// The iteration time is the sum of both (manual time: register the
// benchmark with ->UseManualTime()). What must not be timed (a fresh copy
// of a database, the rows to insert) goes in the preparations, run before
// each side.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace bench {

struct Lado {
    std::function<void()> prepara; // not timed; may be empty
    std::function<void()> mide;    // timed
};

// Runs the loop of `state`, measuring `operacion` and `base` in turns, and
// sets the counters above.
void alterna(benchmark::State &state, const Lado &operacion, const Lado &base);

// The median of some seconds.
double mediana(std::vector<double> v);

} // namespace bench
