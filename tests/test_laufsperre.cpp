// Two runs in one folder: out.txt's lock keeps the set of files that a run
// writes (out.txt, the outputs beside it, their temporary names) to one run
// at a time, from the opening of out.txt until the outputs are in place.

#include "bench/netzgenerator.h"
#include "testhilfe.h"
#include "textio/fehler.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPersonen = 10;

std::string Namensliste(const std::string& vorn)
{
    std::string liste;
    for (int p = 1; p <= kPersonen; ++p)
        liste += vorn + std::to_string(p) + "\n";
    return liste;
}

std::vector<std::string> Dateien(const fs::path& ordner)
{
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.push_back(eintrag.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A run of quarvelin-cli beside the test; its standard error goes to a file.
struct Gestartet {
    pid_t pid = -1;
    fs::path fehler;
};

Gestartet Starten(const fs::path& ordner, const std::vector<std::string>& args, const fs::path& fehler)
{
    return {CliStarten(ordner, args, fehler), fehler};
}

CliErgebnis Abwarten(const Gestartet& lauf)
{
    int status = 0;
    ::waitpid(lauf.pid, &status, 0);
    CliErgebnis e;
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.fehler = ReadBytes(lauf.fehler);
    return e;
}

// For each workbook (a zip file) in ordner, in the order of their names, a
// line: which of the names' beginnings vorn its parts hold, read back by Python.
std::string NamenInMappen(const fs::path& ordner, const std::vector<std::string>& vorn)
{
    std::vector<std::string> argv{"/usr/bin/python3", "-c",
                                  "import os, sys, zipfile\n"
                                  "for d in sorted(os.listdir('.')):\n"
                                  "    z = zipfile.ZipFile(d)\n"
                                  "    t = ''.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist())\n"
                                  "    print(d, *[v for v in sys.argv[1:] if v in t])\n"};
    argv.insert(argv.end(), vorn.begin(), vorn.end());
    return RunProgram(std::move(argv), ordner).ausgabe;
}

// What one of the two runs writes: its separator marks its out.txt, its names
// file its workbook and its sociogram.
struct Laufart {
    std::vector<std::string> args;
    std::string namenvorn;
    std::string bericht;    // out.txt of this run alone
    std::string soziogramm;  // s.dot of this run alone
};

const std::string kBelegt = "E/A-Fehler " + std::to_string(EWOULDBLOCK) + ".";

TEST(Laufsperre, OfTwoRunsStartedTogetherInOneFolderOneWholeSetRemains)
{
    FremdeLeckeUebergehen();
    const bool mappe = ZusatzbibliothekenEnthalten();
    const std::string eingabe = ZufallsNetz(kPersonen, 0.2, 2024);
    std::vector<Laufart> arten = {{{"--trennzeichen", ";", "--namen", "a.txt"}, "Anna1", "", ""},
                                  {{"--trennzeichen", ",", "--namen", "b.txt"}, "Bruno1", "", ""}};
    const auto vorbereiten = [&](const fs::path& ordner) {
        WriteBytes(ordner / "in.txt", eingabe);
        WriteBytes(ordner / "a.txt", Namensliste("Anna"));
        WriteBytes(ordner / "b.txt", Namensliste("Bruno"));
    };
    for (Laufart& art : arten) {
        art.args.insert(art.args.end(), {"--soziogramm", "s.dot"});
        if (mappe)
            art.args.insert(art.args.end(), {"--arbeitsmappe", "m.xlsx"});
        TempFolder allein;
        vorbereiten(allein.path());
        ASSERT_EQ(RunCli(allein.path(), art.args).status, 0);
        art.bericht = ReadBytes(allein.path() / "out.txt");
        art.soziogramm = ReadBytes(allein.path() / "s.dot");
    }
    ASSERT_NE(arten[0].bericht, arten[1].bericht);
    std::vector<std::string> satz{"a.txt", "b.txt", "in.txt", "out.txt", "s.dot"};
    if (mappe)
        satz.push_back("m.xlsx");
    std::sort(satz.begin(), satz.end());

    TempFolder ordner;
    TempFolder stroeme;
    TempFolder mappen;
    std::string erwartet;
    vorbereiten(ordner.path());
    int abgewiesen = 0;
    // Two digits each, so that the workbooks' names sort as their numbers.
    for (int paar = 10; paar < 22; ++paar) {
        SCOPED_TRACE(paar);
        const Gestartet erster = Starten(ordner.path(), arten[0].args, stroeme.path() / "a");
        // The second starts a little later each time, so that some meet the
        // first while it reads, some while it writes the outputs, some after.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 * (paar - 10)));
        const Gestartet zweiter = Starten(ordner.path(), arten[1].args, stroeme.path() / "b");
        const CliErgebnis ergebnisse[] = {Abwarten(erster), Abwarten(zweiter)};
        // The run whose out.txt is there ended last, or alone.
        const std::string bericht = ReadBytes(ordner.path() / "out.txt");
        const auto sieger = std::find_if(arten.begin(), arten.end(), [&](const Laufart& a) { return a.bericht == bericht; });
        ASSERT_NE(sieger, arten.end()) << "out.txt is neither run's";
        const std::size_t s = static_cast<std::size_t>(sieger - arten.begin());
        EXPECT_EQ(ergebnisse[s].status, 0) << ergebnisse[s].fehler;
        const CliErgebnis& anderer = ergebnisse[1 - s];
        if (anderer.status != 0) {
            ++abgewiesen;
            EXPECT_EQ(anderer.status, 1);
            EXPECT_EQ(anderer.fehler, MitErklaerung(kBelegt) + "\n");
        }
        EXPECT_EQ(Dateien(ordner.path()), satz) << "a file is missing or left over";
        EXPECT_TRUE(ReadBytes(ordner.path() / "s.dot") == sieger->soziogramm) << "the sociogram is not the report's";
        // Python reads the workbooks all at once, as it takes a while to start.
        if (mappe && fs::exists(ordner.path() / "m.xlsx")) {
            const std::string name = std::to_string(paar) + ".xlsx";
            fs::copy_file(ordner.path() / "m.xlsx", mappen.path() / name);
            erwartet += name + " " + sieger->namenvorn + "\n";
        }
    }
    if (mappe) {
        EXPECT_EQ(NamenInMappen(mappen.path(), {"Anna1", "Bruno1"}), erwartet) << "a workbook is not its report's";
    }
    // Pairs that never met would test nothing.
    EXPECT_GT(abgewiesen, 0);
}

// Runs the analysis with the outputs in ordner; "" or its message.
std::string ImOrdnerAnalysieren(const fs::path& ordner, const Zusatzausgaben& zusaetze)
{
    const ImOrdner im(ordner);
    try {
        AnalyseMitZusaetzen({}, zusaetze);
    } catch (...) {
        return MessageOf(std::current_exception());
    }
    return "";
}

TEST(Laufsperre, TheWindowWaitsForAnotherRunAndTheCommandLineRefusesAtOnce)
{
    TempFolder ordner;
    WriteBytes(ordner.path() / "in.txt", "0 1\r\n1 0");
    WriteBytes(ordner.path() / "out.txt", "alt");
    WriteBytes(ordner.path() / "s.dot", "alt");
    // Held as another run holds it; a lock of this process's own binds it too.
    const int fremd = ::open((ordner.path() / "out.txt").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fremd, 0);
    ASSERT_EQ(::flock(fremd, LOCK_EX), 0);
    Zusatzausgaben zusaetze;
    zusaetze.soziogramm = "s.dot";
    {
        SCOPED_TRACE("the command line");
        EXPECT_EQ(ImOrdnerAnalysieren(ordner.path(), zusaetze), "E/A-Fehler " + std::to_string(EWOULDBLOCK));
        EXPECT_EQ(ReadBytes(ordner.path() / "out.txt"), "alt");
        EXPECT_EQ(ReadBytes(ordner.path() / "s.dot"), "alt");
    }
    {
        SCOPED_TRACE("the window");
        zusaetze.warten = true;
        std::atomic<bool> freigegeben{false};
        std::thread anderer([&] {
            // Time for the run to reach the lock; it waits whether it has or not.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            freigegeben = true;
            ::close(fremd);
        });
        const std::string meldung = ImOrdnerAnalysieren(ordner.path(), zusaetze);
        const bool nachher = freigegeben;
        anderer.join();
        EXPECT_EQ(meldung, "");
        EXPECT_TRUE(nachher) << "the run did not wait for the lock";
        EXPECT_EQ(ReadBytes(ordner.path() / "out.txt").substr(0, 13), "1.1.Symmetrie");
        EXPECT_NE(ReadBytes(ordner.path() / "s.dot"), "alt");
    }
}

}  // namespace
