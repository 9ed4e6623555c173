// Whole runs with the largest number of powers, k = 2147483647, on networks
// whose power sums grow without repeating: the divisor c ends every one of
// them, and the loop on the reset matrix would otherwise run k - 1 passes.
//
//   build/bench/bench_potenzen

#include "bench/laufordner.h"
#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "textio/fehler.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 47 3-cycles in a row, each leading into the next, and one person apart: the
// sums grow as a power of k of degree 46 and pass the double range long
// before the last pass, but only after very many.
std::string KreiskettePlusEins()
{
    Kanten kanten;
    for (int c = 0; c < 47; ++c) {
        Kreis(kanten, 3 * c, 3);
        if (c > 0)
            kanten.emplace_back(3 * c - 1, 3 * c);
    }
    return KantenNetz(142, kanten);
}

void Lauf(benchmark::State& state, const std::string& eingabe)
{
    const Laufordner ordner(eingabe);
    std::string fehler;
    for (auto _ : state) {
        try {
            Analyse({"", "2147483647", "", ""});
            fehler.clear();
        } catch (const Failure& f) {
            fehler = f.what();
        }
    }
    state.counters["report_bytes"] = static_cast<double>(fs::file_size(ordner.pfad() / "out.txt"));
    state.SetLabel(fehler.empty() ? "report written" : "ends with: " + fehler);
}

void BM_ZweiVerbundeneZweierkreise(benchmark::State& state)
{
    Lauf(state, KantenNetz(4, {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 2}}));
}
void BM_SelbstbezugMitNachfolger(benchmark::State& state) { Lauf(state, KantenNetz(2, {{0, 0}, {0, 1}, {1, 1}})); }
void BM_Kreise30(benchmark::State& state) { Lauf(state, KreiseMitKette(18)); }
void BM_Kreise142(benchmark::State& state) { Lauf(state, KreiseMitKette(130)); }
void BM_Kreiskette142(benchmark::State& state) { Lauf(state, KreiskettePlusEins()); }
void BM_Zufall142(benchmark::State& state) { Lauf(state, ZufallsNetz(142, 0.025, 1142u)); }

}  // namespace

BENCHMARK(BM_ZweiVerbundeneZweierkreise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelbstbezugMitNachfolger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kreise30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kreise142)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kreiskette142)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zufall142)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
