// The sociogram of the bundled example and of the 142-person network of
// bench_lauf, in both views: the description alone, and laid out once and
// rendered as SVG, PNG or PDF, against the text run on the same network in
// the same benchmark run (counter text_ratio).
//
//   build/bench/bench_soziogramm --benchmark_counters_tabular=true

#include "bench/laufordner.h"
#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "zusatz/soziogramm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double sekundenseit(std::chrono::steady_clock::time_point beginn)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
}

// The text run's mean time over a few runs; the last one's result is the
// network that the picture shows.
double textlauf(Laufergebnis& ergebnis)
{
    constexpr int kLaeufe = 5;
    const auto beginn = std::chrono::steady_clock::now();
    for (int i = 0; i < kLaeufe; ++i)
        ergebnis = Analyse({});
    return sekundenseit(beginn) / kLaeufe;
}

void BM_Soziogramm(benchmark::State& state)
{
    // n = 0 stands for the bundled example.
    const int n = static_cast<int>(state.range(0));
    const Laufordner ordner(n == 0 ? Beispielnetz() : ZufallsNetz(n, 0.025, 1000u + static_cast<unsigned>(n)));
    const auto art = state.range(1) == 0 ? Soziogrammart::Netz : Soziogrammart::Zielscheibe;
    // Format 3 stands for the description alone, without Graphviz.
    constexpr Bildformat kFormate[] = {Bildformat::Svg, Bildformat::Png, Bildformat::Pdf, Bildformat::Dot};
    constexpr const char* kNamen[] = {" svg", " png", " pdf", " dot"};
    const Bildformat format = kFormate[state.range(2)];
    Laufergebnis ergebnis;
    const double text = textlauf(ergebnis);
    std::size_t groesse = 0;
    const auto beginn = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::string dot = SoziogrammDot(ergebnis, art);
        groesse = format == Bildformat::Dot ? dot.size() : SoziogrammZeichnen(dot, {format}).front().size();
    }
    const double bild = sekundenseit(beginn) / static_cast<double>(state.iterations());
    state.counters["text_ms"] = text * 1e3;
    state.counters["text_ratio"] = bild / text;
    state.counters["bild_kB"] = static_cast<double>(groesse) / 1e3;
    state.SetLabel(std::string(art == Soziogrammart::Netz ? "netz" : "zielscheibe") + kNamen[state.range(2)] +
                   (state.range(0) == 0 ? ", the example" : ", " + std::to_string(state.range(0)) + " persons"));
}

}  // namespace

BENCHMARK(BM_Soziogramm)
    ->ArgsProduct({{0, 142}, {0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"n", "zielscheibe", "format"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
