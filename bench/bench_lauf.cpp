// The whole headless run on fixed-seed random networks, against the plain
// baseline and against merely handing the report's bytes to the system.
//
//   build/bench/bench_lauf --benchmark_counters_tabular=true

#include "tests/referenz/literal.h"
#include "bench/laufordner.h"
#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "run/indirekt.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder with the network's in.txt; the run's working directory while it lives.
class Ordner {
public:
    Ordner(int n, const std::string& potenzen = "")
        : ordner_(ZufallsNetz(n, 0.025, 1000u + static_cast<unsigned>(n))), texte_{"", potenzen, "", ""}
    {
    }

    // One run; the failure message, or "" when the report was written.
    std::string lauf(Laufeingang analyse) const
    {
        try {
            analyse(texte_, {});
        } catch (const Failure& f) {
            return f.what();
        }
        return "";
    }

    std::uintmax_t berichtsgroesse() const { return fs::file_size(ordner_.pfad() / "out.txt"); }

private:
    Laufordner ordner_;
    Parametertexte texte_;
};

void Lauf(benchmark::State& state, Laufeingang analyse, const std::string& potenzen)
{
    const Ordner ordner(static_cast<int>(state.range(0)), potenzen);
    std::string fehler;
    for (auto _ : state)
        fehler = ordner.lauf(analyse);
    state.counters["report_MB"] = static_cast<double>(ordner.berichtsgroesse()) / 1e6;
    state.SetLabel(fehler.empty() ? "report written" : "ends with: " + fehler);
}

void BM_Lauf(benchmark::State& state) { Lauf(state, Analyse, ""); }
void BM_LaufLiteral(benchmark::State& state) { Lauf(state, LiteralAnalyse, ""); }
void BM_LaufPotenzen10(benchmark::State& state) { Lauf(state, Analyse, "10"); }
void BM_LaufPotenzen10Literal(benchmark::State& state) { Lauf(state, LiteralAnalyse, "10"); }

// The floor: the same number of bytes handed to the system in 128-byte writes.
void BM_Uebergabe(benchmark::State& state)
{
    const Ordner ordner(static_cast<int>(state.range(0)));
    ordner.lauf(Analyse);
    const std::uintmax_t groesse = ordner.berichtsgroesse();
    char block[128] = {};
    for (auto _ : state) {
        const int handle = ::open("floor.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        for (std::uintmax_t geschrieben = 0; geschrieben < groesse; geschrieben += sizeof block)
            benchmark::DoNotOptimize(::write(handle, block, sizeof block));
        ::close(handle);
    }
    state.counters["report_MB"] = static_cast<double>(groesse) / 1e6;
}

// Columns 2.15 and 2.16 and the detailed listing alone, on what a run left.
void Indirekt(benchmark::State& state, void (*schritte)())
{
    const Ordner ordner(static_cast<int>(state.range(0)));
    ordner.lauf(Analyse);
    for (auto _ : state) {
        const FloatingPointRule regel;
        OpenReport("listing.txt");
        CheckResult();
        schritte();
        CloseText(ReportRecord());
    }
}

void BM_Indirekt(benchmark::State& state)
{
    Indirekt(state, [] {
        spalten215und216();
        indirektebeziehungenausgeben();
    });
}
void BM_IndirektLiteral(benchmark::State& state) { Indirekt(state, LiteralIndirekt); }

}  // namespace

BENCHMARK(BM_Lauf)->Arg(30)->Arg(80)->Arg(142)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaufLiteral)->Arg(30)->Arg(80)->Arg(142)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Uebergabe)->Arg(142)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaufPotenzen10)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaufPotenzen10Literal)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Indirekt)->Arg(142)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndirektLiteral)->Arg(142)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
