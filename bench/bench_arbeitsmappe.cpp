// The workbook beside the text run: its writing alone, on the bundled example
// and on the 142-person network of bench_lauf, against the text run on the
// same network. peak_MB is the process's peak resident memory so far.
//
//   build/bench/bench_arbeitsmappe --benchmark_counters_tabular=true

#include "bench/laufordner.h"
#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "zusatz/arbeitsmappe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double SpitzeMB()
{
    rusage nutzung{};
    ::getrusage(RUSAGE_SELF, &nutzung);
    return static_cast<double>(nutzung.ru_maxrss) / 1024.0;
}

void Mappe(benchmark::State& state, const std::string& eingabe)
{
    const Laufordner ordner(eingabe);
    const auto start = std::chrono::steady_clock::now();
    const Laufergebnis ergebnis = Analyse({});
    const double text = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double mappe = 0.0;
    for (auto _ : state) {
        const auto anfang = std::chrono::steady_clock::now();
        ArbeitsmappeSchreiben("out.xlsx", ergebnis);
        mappe += std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    }
    state.counters["text_run_ms"] = text * 1e3;
    state.counters["ratio_to_text_run"] = mappe / static_cast<double>(state.iterations()) / text;
    state.counters["xlsx_MB"] = static_cast<double>(fs::file_size("out.xlsx")) / 1e6;
    state.counters["peak_MB"] = SpitzeMB();
}

void BM_ArbeitsmappeBeispiel(benchmark::State& state) { Mappe(state, Beispielnetz()); }
void BM_Arbeitsmappe(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Mappe(state, ZufallsNetz(n, 0.025, 1000u + static_cast<unsigned>(n)));
}

}  // namespace

BENCHMARK(BM_ArbeitsmappeBeispiel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arbeitsmappe)->Arg(142)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
