// The run under hostile conditions: threads the system refuses, faults inside
// the background work, runs that end early, limits on file size and memory,
// and the messages that tell the user what happened.

#include "tests/referenz/literal.h"
#include "bench/netzgenerator.h"
#include "numerics/eigen.h"
#include "run/eigenpositionen.h"
#include "run/lauf.h"
#include "run/rundaten.h"
#include "sozroutinen/matrixrechnung.h"
#include "basis/parallel.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file-size limit for the programs this test starts. The test itself only
// writes small files meanwhile.
class Dateigroessengrenze {
public:
    // Child processes inherit the limit, so the object must live while the program is started.
    // Only the soft limit changes, which lets the destructor raise it again without privileges.
    explicit Dateigroessengrenze(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit neu = alt_;
        neu.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &neu);
    }
    // Runs on every way out of the scope, so that later tests do not write under the limit.
    ~Dateigroessengrenze() { ::setrlimit(RLIMIT_FSIZE, &alt_); }
    // A copy would put the old limit back a second time, possibly in the middle of another
    // object's scope.
    Dateigroessengrenze(const Dateigroessengrenze&) = delete;
    Dateigroessengrenze& operator=(const Dateigroessengrenze&) = delete;

private:
    rlimit alt_{};
};

// Sets the amount of work from which products go to the pool, for as long as the object lives.
// parallelabsetzen hands back the value it replaces, and the destructor sets that one again.
class Parallelschwelle {
public:
    explicit Parallelschwelle(std::int64_t arbeit) : bisher_(parallelabsetzen(arbeit)) {}
    ~Parallelschwelle() { parallelabsetzen(bisher_); }
    Parallelschwelle(const Parallelschwelle&) = delete;
    Parallelschwelle& operator=(const Parallelschwelle&) = delete;

private:
    std::int64_t bisher_;
};

// The x87 unit exists on x86 only; so do its pending faults.
#if defined(__x86_64__) || defined(__i386__)
// Leaves an x87 exception pending, as an instruction does whose fault shows
// only at the next x87 instruction: its flag and the summary bit go into the
// status word, and the next waiting x87 instruction traps.
constexpr std::uint16_t kNulldivision = 0x04;
constexpr std::uint16_t kUeberlauf = 0x08;

// The fault traps only if the control word leaves that exception unmasked. fnstenv masks every
// exception once it has stored the environment, and fldenv brings the stored masks back together
// with the changed status word. No waiting x87 instruction may stand between the two.
void x87FehlerOffenLassen(std::uint16_t flag)
{
    // The 28-byte layout of the x87 environment: four 16-bit fields make 8 bytes, five 32-bit
    // fields the other 20. The fields not named here go back just as they were read.
    struct {
        std::uint16_t steuerwort, frei1, statuswort, frei2;
        std::uint32_t rest[5];
    } umgebung{};
    static_assert(sizeof(umgebung) == 28);
    asm volatile("fnstenv %0" : "=m"(umgebung));
    umgebung.statuswort |= flag | 0x80;
    asm volatile("fldenv %0" : : "m"(umgebung));
}
#endif

// Gives the text a user would see for whatever the call throws, or an empty string if it throws
// nothing. The tests can thus compare success and failure in the same way.
std::string Meldung(const std::function<void()>& aufruf)
{
    try {
        aufruf();
    } catch (...) {
        return MessageOf(std::current_exception());
    }
    return {};
}

// Linux keeps one directory entry per live thread here. A thread that is still ending may be
// counted, so callers that wait for an end have to poll.
std::size_t AnzahlThreads()
{
    std::size_t anzahl = 0;
    for ([[maybe_unused]] const auto& eintrag : fs::directory_iterator("/proc/self/task"))
        ++anzahl;
    return anzahl;
}

// --- Threads ---------------------------------------------------------------

TEST(Threads, RefusedThreadsLeaveTheReportAsItIs)
{
    // The refusals come from a library loaded ahead of the C library, which works only with a
    // dynamically linked program.
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "a statically linked program takes no preloaded library";
    // Small enough to stay below the products' threshold; the correlation
    // tables still go to the pool. Calls 1 and 2 start the eigen solves, the
    // pool starts its threads from call 3 on.
    const std::string eingabe = ZufallsNetz(14, 0.4, 99);
    TempFolder frei;
    WriteBytes(frei.path() / "in.txt", eingabe);
    // This run without refusals gives the reference; every case below must produce the same bytes.
    ASSERT_EQ(RunCli(frei.path(), {}).status, 0);
    const std::string erwartet = ReadBytes(frei.path() / "out.txt");
    ASSERT_GT(erwartet.size(), 1000u);

    struct Fall {
        const char* regel;
        const char* wen;
        const char* verweigert;
    };
    // A single number refuses that call only, a plus sign that call and all later ones. With every
    // thread refused the log ends at 3, although the case before it shows that a second pool
    // thread would be asked for: the pool gives up after its first refusal.
    const Fall faelle[] = {
        {"1", "the first eigen solve", "1\n"},
        {"2", "the second eigen solve", "2\n"},
        {"3", "the pool's first thread", "3\n"},
        {"4", "the pool's second thread", "4\n"},
        {"1+", "every thread", "1\n2\n3\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wen);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", eingabe);
        const fs::path protokoll = folder.path() / "verweigert";
        const Umgebungsvariable vorladen("LD_PRELOAD", QUARVELIN_THREADSPERRE);
        const Umgebungsvariable regel("QUARVELIN_THREADSPERRE", fall.regel);
        const Umgebungsvariable notiz("QUARVELIN_THREADSPERRE_PROTOKOLL", protokoll.string());
        const CliErgebnis e = RunCli(folder.path(), {});
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.fehler, "");
        EXPECT_TRUE(ReadBytes(folder.path() / "out.txt") == erwartet) << "reports differ";
        // The log proves that the refusal really took place. Without it an unchanged report could
        // also mean that the library was never loaded.
        EXPECT_EQ(ReadBytes(protokoll), fall.verweigert);
    }
}

// --- Faults in the background work -----------------------------------------

#if defined(__x86_64__) || defined(__i386__)
TEST(Hintergrundarbeit, AFaultPendingAtTheEndOfAPieceFailsThatPiece)
{
    // What one index does: which fault it leaves, and how long it waits before.
    struct Fehler {
        std::uint16_t flag;
        std::chrono::milliseconds verzoegerung;
    };
    struct Fall {
        const char* name;
        std::map<std::int32_t, Fehler> fehler;
        const char* meldung;
    };
    // In the second case index 40 faults at once and index 7 only after 100 ms. The message must
    // still be that of 7, as in a plain loop from 0 upwards, so the caller cannot simply take the
    // first fault to arrive.
    const Fall faelle[] = {
        {"one piece", {{40, {kNulldivision, 0ms}}}, "Gleitkommadivision durch Null"},
        {"the lowest index wins, though it comes last",
         {{7, {kUeberlauf, 100ms}}, {40, {kNulldivision, 0ms}}},
         "Gleitkommaüberlauf"},
    };
    const FloatingPointRule regel;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const std::string meldung = Meldung([&] {
            parallelfuer(64, 2, [&](std::int32_t i) {
                const auto fehler = fall.fehler.find(i);
                if (fehler == fall.fehler.end())
                    return;
                std::this_thread::sleep_for(fehler->second.verzoegerung);
                // Nothing follows in this piece, so no later x87 instruction of its own brings the
                // fault to light. It has to be looked for when the piece ends, or it would show up
                // in another piece.
                x87FehlerOffenLassen(fehler->second.flag);
            });
        });
        EXPECT_EQ(meldung, fall.meldung);
        // volatile keeps the product from being worked out at compile time. The load and the
        // multiplication then really run on the x87 unit and would trap on a fault left over.
        volatile double zwei = 2.0;
        erweitert x = zwei;
        x = x * x;  // nothing is left pending on the calling thread
        EXPECT_EQ(x, erweitert(4.0L));
    }
}
#endif

TEST(Hintergrundarbeit, AnOverflowInAPoolWorkerEndsTheRunAsInAPlainRun)
{
    // With a threshold of 1 even small products go to the pool, so the overflow can happen on a
    // worker thread.
    const Parallelschwelle ueberall(1);
    for (const std::uint32_t seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        // Thirty persons with values from 1000000000 up: a row sums to roughly 4e10, and the
        // thirtieth power of that is beyond the double range of about 1.8e308.
        const std::string eingabe = ZufallsNetz(30, 0.9, seed, 1000000000, 2147483647);
        const Parametertexte texte{"", "200", "", ""};
        const Laufausgang schnell = LaufImOrdner(eingabe, [&] { Analyse(texte); });
        const Laufausgang literal = LaufImOrdner(eingabe, [&] { LiteralAnalyse(texte); });
        EXPECT_EQ(schnell.fehler, "Gleitkommaüberlauf");
        EXPECT_EQ(schnell.fehler, literal.fehler);
        EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Solvers that fail after the real solve, with a fault left pending: the
// value matrix (it holds a 2) late, the reset matrix at once.
int UeberlaufNachDemLoesen(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z,
                           const std::atomic<bool>* anhalten)
{
    // The solve itself succeeds and its code is passed on unchanged. The pending fault is the only
    // sign of failure, so the run has to look for it besides checking the code.
    const int code = EigenSolve(a, lb, ub, wr, wi, z, anhalten);
    x87FehlerOffenLassen(kUeberlauf);
    return code;
}

int WertmatrixScheitertSpaeter(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z,
                               const std::atomic<bool>* anhalten)
{
    // Must be read before the solve, which works in the matrix it is given. Indices start at 1, so
    // this is the relationship of person 1 to 2: 2 in the value matrix, 1 in the reset matrix.
    const bool wertmatrix = a[1][2] == erweitert(2.0L);
    const int code = EigenSolve(a, lb, ub, wr, wi, z, anhalten);
    if (wertmatrix)
        std::this_thread::sleep_for(100ms);
    // The two matrices leave different faults, so the message tells which solve was heard. The
    // value matrix is delayed by 100 ms and its fault comes last in time.
    x87FehlerOffenLassen(wertmatrix ? kNulldivision : kUeberlauf);
    return code;
}

// Kept outside the test because the steps are passed on as a plain function without parameters.
// The test sets it before each run and puts EigenSolve back at the end.
Eigenloeser testloeser = EigenSolve;

void eigenschritte()
{
    // The sixteen columns must exist before uebernehmen, since the results of the solves go into
    // two of them.
    positionszahlen.assign(16, realvektor(static_cast<std::size_t>(anzahlpersonen), 0.0));
    // The constructor starts both solves in the background; uebernehmen brings in their results,
    // and with them a fault that one of them left.
    Eigenvorausberechnung eigen(testloeser);
    eigen.uebernehmen();
}

TEST(Hintergrundarbeit, AFaultInABackgroundSolveEndsTheRun)
{
    struct Fall {
        const char* name;
        Eigenloeser loeser;
        const char* meldung;
    };
    // The second case matters most: the reset matrix fails first in time, yet the value matrix's
    // message must win, as if the solves had run one after the other. The third shows that the
    // test steps by themselves cause no failure.
    const Fall faelle[] = {
        {"its own message", UeberlaufNachDemLoesen, "Gleitkommaüberlauf"},
        {"the value matrix before the reset matrix", WertmatrixScheitertSpaeter, "Gleitkommadivision durch Null"},
        {"no fault, no failure", EigenSolve, ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        testloeser = fall.loeser;
        const Laufausgang a = LaufImOrdner("0 2 1\n1 0 1\n0 1 0", [] { AnalyseMitSchritten({}, eigenschritte); });
        EXPECT_EQ(a.fehler, fall.meldung);
    }
    testloeser = EigenSolve;
}
#endif

// --- Background work ends with its run ----------------------------------------

std::atomic<int> begonnen{0};
// Both counters run on over all runs and are not set back: three runs with two solves each must
// bring them to 6.
std::atomic<int> angehalten{0};

// Stands for a long solve: works until it is told to stop.
int BisZumHalt(TMatrix&, int, int, TVector&, TVector&, TMatrix&, const std::atomic<bool>* anhalten)
{
    ++begonnen;
    // The deadline keeps a lost stop signal from hanging the tests. The function then returns 0
    // without counting itself as stopped, and the final count shows it.
    const auto spaetestens = std::chrono::steady_clock::now() + 60s;
    while (!anhalten->load() && std::chrono::steady_clock::now() < spaetestens)
        std::this_thread::sleep_for(1ms);
    if (!anhalten->load())
        return 0;
    // Counted before the return, so the thread is still alive for a moment after the counter has
    // moved.
    ++angehalten;
    return kAngehalten;
}

// The run fails once both solves are under way.
void abbrechendeschritte()
{
    // Taken before the solves start, since they may count themselves at once. The counter carries
    // over from earlier runs: the second run waits for 4, the third for 6.
    const int ziel = begonnen + 2;
    Eigenvorausberechnung eigen(BisZumHalt);
    const auto spaetestens = std::chrono::steady_clock::now() + 20s;
    while (begonnen < ziel && std::chrono::steady_clock::now() < spaetestens)
        std::this_thread::sleep_for(1ms);
    // The exception leaves the function while eigen still exists. Its destructor therefore runs
    // with both solves busy, which is the case to be tested.
    Fail("Abbruch");
}

TEST(Hintergrundarbeit, ARunThatEndsEarlyStopsItsSolves)
{
    // The measure for the end of the test: by then no solve thread of the three runs may be left.
    const std::size_t vorher = AnzahlThreads();
    for (int lauf = 1; lauf <= 3; ++lauf) {
        const Laufausgang a = LaufImOrdner("0 1\n1 0", [] { AnalyseMitSchritten({}, abbrechendeschritte); });
        EXPECT_EQ(a.fehler, "Abbruch");
    }
    const auto spaetestens = std::chrono::steady_clock::now() + 20s;
    // Both conditions are needed, because a solve counts itself as stopped before its thread is
    // gone. The wait ends after 20 seconds at the latest, and the checks below then tell what was
    // missing.
    while ((angehalten < 6 || AnzahlThreads() > vorher) && std::chrono::steady_clock::now() < spaetestens)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(begonnen, 6);
    EXPECT_EQ(angehalten, 6);
    EXPECT_EQ(AnzahlThreads(), vorher);
}

TEST(Hintergrundarbeit, ASolveToldToStopReturnsBeforeItsNextStep)
{
    const int n = 40;
    // A fixed seed gives the same matrix in every run.
    std::mt19937 zufall(7);
    TMatrix basis;
    AllocMatrix(basis, n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            basis[i][j] = static_cast<erweitert>(std::uniform_int_distribution<int>(0, 3)(zufall));
    const auto loesen = [&](bool halt, TVector& wr) {
        // The solver changes its matrix, so each solve needs a fresh copy of basis; otherwise the
        // results could not be compared.
        TMatrix a = basis;
        TMatrix z;
        TVector wi;
        AllocMatrix(z, n, n);
        AllocVector(wr, n);
        AllocVector(wi, n);
        // The flag has its value before the solve begins, so no second thread is needed and the
        // outcome does not depend on timing.
        const std::atomic<bool> anhalten{halt};
        return EigenSolve(a, 1, n, wr, wi, z, &anhalten);
    };
    TVector ohne;
    TVector mit;
    TVector gestoppt;
    {
        TMatrix a = basis;
        TMatrix z;
        TVector wi;
        AllocMatrix(z, n, n);
        AllocVector(ohne, n);
        AllocVector(wi, n);
        // The reference is solved without a flag at all. Its eigenvalues must match exactly those
        // found with a flag that stays clear.
        ASSERT_EQ(EigenSolve(a, 1, n, ohne, wi, z), 0);
    }
    EXPECT_EQ(loesen(false, mit), 0);
    EXPECT_TRUE(mit == ohne) << "a flag that stays clear changes nothing";
    // With the flag set from the start the solver has to notice it by itself and return its own
    // code, which differs from the 0 of success.
    EXPECT_EQ(loesen(true, gestoppt), kAngehalten);
}

// --- Memory -------------------------------------------------------------------

TEST(Speicher, ANetworkTooLargeForTheMemoryEndsAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#else
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "an emulator needs far more address space than the program";
    // 2500 persons: the matrix takes 25 MB, each eigen solve 200 MB.
    TempFolder folder;
    // One row is built once and repeated 2500 times with line breaks between the copies, so that
    // the matrix is square.
    std::string zeile;
    for (int j = 0; j < 2500; ++j)
        zeile += j == 0 ? "0" : " 0";
    std::string eingabe;
    for (int i = 0; i < 2500; ++i)
        eingabe += (i == 0 ? "" : "\n") + zeile;
    WriteBytes(folder.path() / "in.txt", eingabe);
    // ulimit -v counts in kilobytes, so about 160 MB are allowed: room for the matrix but not for
    // a single eigen solve. exec puts the program in the shell's place, which keeps the limit and
    // makes the exit status the program's own.
    const std::string befehl = "cd '" + folder.path().string() + "' && ulimit -v 160000 && exec '" QUARVELIN_CLI
                               "' 2> fehler.txt";
    const int status = std::system(befehl.c_str());
    // An end by a signal would fail here, so running out of memory must lead to an orderly exit
    // with status 1.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(folder.path() / "fehler.txt"), "Zu wenig Arbeitsspeicher.\n");
    // The shortage has to be found before the report starts, not after part of it is written.
    EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "") << "ends before the first line";
#endif
}

TEST(Speicher, ALimitedAddressSpaceGivesTheSameReport)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#else
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "an emulator needs far more address space than the program";
    // The run itself takes about 10 MB; the threads' stacks and heap arenas
    // reserved 1.7 GB, and under such limits the run ended with exhausted memory.
    // The program maps cairo and Pango for the overview at start, about 15 MB
    // of address space before the run takes any, hence 50000 as the tightest.
    const std::string eingabe = ZufallsNetz(142, 0.025, 1142);
    TempFolder frei;
    WriteBytes(frei.path() / "in.txt", eingabe);
    ASSERT_EQ(RunCli(frei.path(), {}).status, 0);
    const std::string erwartet = ReadBytes(frei.path() / "out.txt");
    ASSERT_GT(erwartet.size(), 1000000u);
    // From the widest limit to the tightest. The report may not depend on how much address space
    // the run was given.
    for (const char* kilobytes : {"200000", "100000", "50000"}) {
        SCOPED_TRACE(kilobytes);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", eingabe);
        const std::string befehl = "cd '" + folder.path().string() + "' && ulimit -v " + kilobytes +
                                   " && exec '" QUARVELIN_CLI "' 2> fehler.txt";
        const int status = std::system(befehl.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadBytes(folder.path() / "fehler.txt"), "");
        EXPECT_TRUE(ReadBytes(folder.path() / "out.txt") == erwartet) << "reports differ";
    }
#endif
}

TEST(Speicher, ThePoolTakesTheAddressSpaceItsReserveCounts)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#else
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "under an emulator /proc tells the emulator's own address space";
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: the pool has no threads";
    // The first number in statm is the size of the address space in pages; the page size turns it
    // into bytes. It counts reserved space too, whether used or not.
    const auto adressraum = [] {
        std::ifstream statm("/proc/self/statm");
        std::uint64_t seiten = 0;
        statm >> seiten;
        return seiten * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    };
    // Must be asked before parallelfuer is called: the reserve is what the pool will still take,
    // and it is 0 once the pool has started.
    const std::uint64_t reserve = Poolreserve();
    if (reserve == 0)
        GTEST_SKIP() << "the pool was started by an earlier test of this program";
    // Under a limit, as in the runs that count on it: glibc would give each
    // thread a heap arena of 64 MB of its own.
    rlimit alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &alt), 0);
    rlimit eng = alt;
    // One GiB above the present size leaves ample room for the run itself, while the process is
    // still under a limit when the pool starts.
    eng.rlim_cur = adressraum() + (std::uint64_t{1} << 30);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &eng), 0);
    const std::uint64_t vorher = adressraum();
    // Counts pieces done away from the calling thread, not threads. Above 0 it proves that the
    // pool really started.
    std::atomic<int> faeden{0};
    const std::thread::id haupt = std::this_thread::get_id();
    parallelfuer(2000, 1, [&](std::int32_t) {
        // 4000 doubles are 32000 bytes, taken from the heap of the thread that runs the piece.
        // This makes the pool's threads allocate, and the measurement then includes what their
        // heaps reserve.
        const std::vector<double> stueck(4000, 1.0);
        if (std::this_thread::get_id() != haupt)
            ++faeden;
        // Gives the pool's threads time to take pieces before the calling thread has done all
        // 2000.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    });
    // Measured while the pool's threads are still there, so that their stacks are part of the
    // difference.
    const std::uint64_t nachher = adressraum();
    ::setrlimit(RLIMIT_AS, &alt);
    EXPECT_GT(faeden.load(), 0) << "the pool's threads took pieces";
    EXPECT_EQ(Poolreserve(), 0u);
    // The main heap may grow a little for the threads' pieces.
    EXPECT_LE(nachher - vorher, reserve + (std::uint64_t{1} << 20));
#endif
}

// --- What the user is told -------------------------------------------------------

TEST(Fehlermeldungen, OnlyTheTablesErrnoValuesGetItsTexts)
{
    struct Fall {
        int fehler;
        const char* meldung;
    };
    // IoCodeOf turns an errno value into the program's own code, and IoMessage gives that code a
    // text. Values without an entry keep their number in the message.
    const Fall faelle[] = {
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, "Ungültiger Dateiname"},
        {ELOOP, "Ungültiger Dateiname"},
        {EMFILE, "Zu viele geöffnete Dateien"},
        {EACCES, "Dateizugriff verweigert"},
        {EISDIR, "Dateizugriff verweigert"},
        // Numbers that the table's own codes also carry.
        {EIO, "E/A-Fehler 5"},
        {EINTR, "E/A-Fehler 4"},
        {ESRCH, "E/A-Fehler 3"},
        {ENETUNREACH, "E/A-Fehler 101"},
        {EISCONN, "E/A-Fehler 106"},
        {ENOSPC, "E/A-Fehler 28"},
        {EFBIG, "E/A-Fehler 27"},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(IoMessage(IoCodeOf(fall.fehler)), fall.meldung) << "errno " << fall.fehler;
    // Code 106 itself means invalid numeric input, while errno 106, EISCONN, was reported above by
    // its number. The two must therefore stay apart after IoCodeOf.
    EXPECT_EQ(IoMessage(106), "Ungültige numerische Eingabe");

    EXPECT_EQ(MessageOf(std::make_exception_ptr(Failure("Gleitkommaüberlauf"))), "Gleitkommaüberlauf");
    EXPECT_EQ(MessageOf(std::make_exception_ptr(std::bad_alloc())), "Zu wenig Arbeitsspeicher");
    const std::string intern = "Der Lauf wurde durch einen unerwarteten internen Fehler beendet";
    // A system_error and a thrown int both get the general text, so anything that can be thrown
    // leads to a message and no raw system text reaches the user.
    EXPECT_EQ(MessageOf(std::make_exception_ptr(std::system_error(EAGAIN, std::system_category()))), intern);
    EXPECT_EQ(MessageOf(std::make_exception_ptr(42)), intern);
}

TEST(Fehlermeldungen, TheCommandLineSaysWhatWentWrongAndKeepsOutTxt)
{
    const std::string eingabe = ZufallsNetz(12, 0.4, 5);
    TempFolder frei;
    WriteBytes(frei.path() / "in.txt", eingabe);
    ASSERT_EQ(RunCli(frei.path(), {}).status, 0);
    const std::string bericht = ReadBytes(frei.path() / "out.txt");
    ASSERT_GT(bericht.size(), 1000u);

    struct Fall {
        // Each case prepares its folder after in.txt is written and before the program starts, so
        // it may also replace in.txt.
        const char* name;
        std::function<void(const fs::path&)> vorbereiten;
        std::vector<std::string> args;
        // Permission bits do not hold back the superuser, so a case that relies on them has to run
        // the program as another user.
        bool alsNobody;
        rlim_t dateigroesse;
        std::string meldung;
        std::string outtxt;
    };
    const auto altesOuttxt = [](const fs::path& ordner) { WriteBytes(ordner / "out.txt", "OLD\r\n"); };
    const Fall faelle[] = {
        {"a folder named in.txt",
         [&](const fs::path& ordner) {
             fs::remove(ordner / "in.txt");
             fs::create_directory(ordner / "in.txt");
             altesOuttxt(ordner);
         },
         {}, false, RLIM_INFINITY, "Dateizugriff verweigert.\n", "OLD\r\n"},
        {"-C names a missing folder", altesOuttxt, {"-C", "fehlt"}, false, RLIM_INFINITY,
         "quarvelin-cli: Ordner fehlt: Datei nicht gefunden.\n", "OLD\r\n"},
        {"-C names a folder that may not be entered",
         [&](const fs::path& ordner) {
             altesOuttxt(ordner);
             // The other user must be able to enter the outer folder. Only the inner one is
             // closed, and the message has to name that one.
             fs::permissions(ordner, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
             fs::create_directory(ordner / "verboten");
             fs::permissions(ordner / "verboten", fs::perms::none);
         },
         {"-C", "verboten"}, true, RLIM_INFINITY, "quarvelin-cli: Ordner verboten: Dateizugriff verweigert.\n",
         "OLD\r\n"},
        {"a file-size limit", [](const fs::path&) {}, {}, false, 1000,
         MitErklaerung("E/A-Fehler " + std::to_string(EFBIG) + ".") + "\n", bericht.substr(0, 1000)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", eingabe);
        fall.vorbereiten(folder.path());
        CliErgebnis e;
        {
            // The limit covers only the start of the program. in.txt is already written and
            // out.txt is read after the limit is gone.
            const Dateigroessengrenze grenze(fall.dateigroesse);
            e = RunCli(folder.path(), fall.args, fall.alsNobody);
        }
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, fall.meldung);
        // A run that fails before its report begins leaves the old out.txt alone. At the file-size
        // limit the first 1000 bytes of the report stay, exactly those of a full run.
        EXPECT_TRUE(ReadBytes(folder.path() / "out.txt") == fall.outtxt) << "out.txt changed";
    }
}

TEST(Fehlermeldungen, ABareErrorNumberIsExplainedOnALineOfItsOwn)
{
    const std::string voll =
        "\nDer Datenträger ist voll: schaffen Sie Platz oder arbeiten Sie in einem anderen Ordner.";
    const std::string belegt = "\nEin anderer Lauf in diesem Ordner (oder ein anderes Programm) benutzt out.txt gerade: "
                               "warten Sie, bis er fertig ist, und versuchen Sie es dann noch einmal.";
    struct Fall {
        std::string text;
        std::string erklaerung;  // appended to the text
    };
    // The number must end the text, apart from a full stop, and its words must stand at the start
    // or after a colon and a blank. A number too long for an integer gets no explanation, though
    // it begins with 28.
    const Fall faelle[] = {
        {IoMessage(IoCodeOf(ENOSPC)), voll},
        {DisplayText(IoMessage(IoCodeOf(ENOSPC))), voll},
        {"namen.txt: " + DisplayText(IoMessage(IoCodeOf(ENOSPC))), voll},
        {"quarvelin-cli: Ordner x: " + IoMessage(IoCodeOf(EWOULDBLOCK)), belegt},
        {IoMessage(IoCodeOf(EFBIG)),
         "\nDie Datei wird größer, als das System hier erlaubt (eine Grenze der Dateigröße)."},
        // The table's own codes and numbers that it does not explain.
        {IoMessage(kNichtZumLesenGeoeffnet), ""},
        {IoMessage(kNichtZumSchreibenGeoeffnet), ""},
        {IoMessage(IoCodeOf(ENOENT)), ""},
        {IoMessage(IoCodeOf(ENETUNREACH)), ""},
        // Texts that only look like it.
        {"E/A-Fehler 28 ist kein gültiger Integerwert", ""},
        {"'E/A-Fehler 28' ist kein gültiger Gleitkommawert.", ""},
        {"Gewicht E/A-Fehler 28", ""},
        {"E/A-Fehler 2800000000000000000000", ""},
        {"E/A-Fehler ", ""},
        {"", ""},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(MitErklaerung(fall.text), fall.text + fall.erklaerung) << fall.text;
}

TEST(Bericht, OutTxtThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    using Vorbereitung = std::function<void(const fs::path&)>;
    // vorbereiten puts something other than a regular file in the place of out.txt. An ordinary
    // open for writing would block on a pipe without a reader, so a program that waited would hang
    // the test.
    struct Fall {
        const char* name;
        Vorbereitung vorbereiten;
    };
    int leser = -1;
    const Fall faelle[] = {
        {"a named pipe nobody reads", [](const fs::path& o) { ASSERT_EQ(::mkfifo((o / "out.txt").c_str(), 0600), 0); }},
        {"a named pipe with a reader",
         [&](const fs::path& o) {
             ASSERT_EQ(::mkfifo((o / "out.txt").c_str(), 0600), 0);
             // Without O_NONBLOCK this open would wait for a writer, and the program has not been
             // started yet.
             leser = ::open((o / "out.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(leser, 0);
         }},
        {"a link to a device", [](const fs::path& o) { fs::create_symlink("/dev/null", o / "out.txt"); }},
        {"a link to a full device", [](const fs::path& o) { fs::create_symlink("/dev/full", o / "out.txt"); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", "0 1\r\n1 0");
        // An old diagram stands in for earlier output. It must survive, so out.txt has to be
        // refused before the diagram file is touched.
        WriteBytes(folder.path() / "s.dot", "alt");
        fall.vorbereiten(folder.path());
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "s.dot"});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, "Dateizugriff verweigert.\n");
        EXPECT_EQ(ReadBytes(folder.path() / "s.dot"), "alt") << "the old output went";
        if (leser >= 0) {
            char byte = 0;
            // A read of 0 bytes means that no writer has the pipe open and nothing is waiting in
            // it.
            EXPECT_EQ(::read(leser, &byte, 1), 0) << "the pipe got the report";
            ::close(leser);
            // Marks the descriptor as closed, so the cases that follow do not read from it again.
            leser = -1;
        }
    }
}

TEST(Eingabe, OnlyAFolderIsRefusedWhenOpening)
{
    TempFolder folder;
    {
        SCOPED_TRACE("a folder");
        fs::create_directory(folder.path() / "ordner");
        // Opening does not report its failure itself; CheckResult does, which is why only that
        // call is wrapped in Meldung.
        OpenInput((folder.path() / "ordner").string());
        EXPECT_EQ(Meldung(CheckResult), "Dateizugriff verweigert");
    }
    {
        SCOPED_TRACE("a character device reads as an empty file");
        OpenInput("/dev/null");
        EXPECT_EQ(Meldung(CheckResult), "");
        EXPECT_TRUE(AtEnd());
        CloseText(InputRecord());
    }
    {
        SCOPED_TRACE("a pipe reads what its writer sends");
        const fs::path rohr = folder.path() / "rohr";
        ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
        // Opening a named pipe waits for the other end, so the writer needs a thread of its own.
        // Both opens then release each other.
        std::thread schreiber([&] { WriteBytes(rohr, "1 0 0 1"); });
        OpenInput(rohr.string());
        EXPECT_EQ(Meldung(CheckResult), "");
        std::vector<std::int32_t> zahlen;
        // The end comes when the writer closes the pipe; until then a pause in the data is not the
        // end of the input.
        while (!AtEnd())
            zahlen.push_back(ReadInteger());
        schreiber.join();
        CloseText(InputRecord());
        EXPECT_EQ(zahlen, (std::vector<std::int32_t>{1, 0, 0, 1}));
    }
}

TEST(ParallelfuerDeathTest, ASecondCallerWhileAJobRunsEndsTheProgram)
{
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "under an emulator the test program cannot start itself again";
    // The threadsafe style starts the test program afresh for the child. Forking alone would copy
    // only the calling thread, and the child would miss the pool's threads that earlier tests have
    // started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::atomic<bool> laeuft{false};
            std::atomic<bool> fertig{false};
            std::thread erster([&] {
                // The first job holds its pieces until fertig is set, and laeuft tells that one
                // has begun. The second call therefore surely meets a running job. If it returned,
                // fertig would release the first caller and the statement would end normally,
                // which fails the test instead of hanging it.
                parallelfuer(64, 2, [&](std::int32_t) {
                    laeuft = true;
                    while (!fertig)
                        std::this_thread::sleep_for(1ms);
                });
            });
            while (!laeuft)
                std::this_thread::sleep_for(1ms);
            parallelfuer(64, 2, [](std::int32_t) {});
            fertig = true;
            erster.join();
        },
        "ein zweiter Aufrufer");
}

}  // namespace
