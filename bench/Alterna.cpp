/*
 * Times each side with the steady clock once per iteration, stores every run's seconds, and
 * reduces them to medians after the loop.
 */
#include "bench/Alterna.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

namespace {

double corre(const Lado &lado)
{
    // Runs before the clock starts, so it is never timed.
    if (lado.prepara)
        lado.prepara();
    const auto t0 = std::chrono::steady_clock::now();
    lado.mide();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An odd count takes the middle value and an even count the mean of the two middle ones: {4,
    // 1, 3, 2} sorts to 1 2 3 4, giving 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void alterna(benchmark::State &state, const Lado &operacion, const Lado &base)
{
    std::vector<double> op, bs;
    bool primeroOperacion = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (primeroOperacion) {
            a = corre(operacion);
            b = corre(base);
        } else {
            b = corre(base);
            a = corre(operacion);
        }
        primeroOperacion = !primeroOperacion;
        op.push_back(a);
        bs.push_back(b);
        state.SetIterationTime(a + b);
    }
    const double mOp = mediana(op), mBase = mediana(bs);
    state.counters["operacion_ms"] = mOp * 1e3;
    state.counters["base_ms"] = mBase * 1e3;
    // Zero when the base median is zero, instead of dividing by it.
    state.counters["razon"] = mBase > 0 ? mOp / mBase : 0;
}

} // namespace bench
