// EigenSolve on directed sparse networks like the ones the analysis reads:
// about 2.5 % of the pairs related, with values 1 to 3.

#include <benchmark/benchmark.h>

#include <random>

#include "numerics/eigen.h"
#include "numerics/matrices.h"

namespace {

TMatrix SparseNetwork(int n)
{
    std::mt19937 gen(20240 + n);
    TMatrix a;
    AllocMatrix(a, n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i != j && gen() % 1000 < 25)
                a[i][j] = 1 + static_cast<int>(gen() % 3);
        }
    }
    return a;
}

void BM_EigenSolve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const TMatrix network = SparseNetwork(n);
    TVector wr;
    TVector wi;
    TMatrix z;
    for (auto _ : state) {
        // The solve overwrites its matrix; the copy is O(n^2) against O(n^3).
        TMatrix a = network;
        AllocVector(wr, n);
        AllocVector(wi, n);
        AllocMatrix(z, n, n);
        const int code = EigenSolve(a, 1, n, wr, wi, z);
        if (code != 0) {
            state.SkipWithError("no convergence");
            break;
        }
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_EigenSolve)->Arg(50)->Arg(143)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
