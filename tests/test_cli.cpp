// The command line of quarvelin-cli: options, their mistakes, and what goes
// to standard output and standard error.

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

const std::string kDreiPersonen = "0 2 0\r\n1 0 1\r\n0 0 0";

std::string Falsch(const std::string& warum) { return "quarvelin-cli: " + warum + "\nMehr mit --help.\n"; }

// What a call leaves as out.txt.
enum class Bericht { Keiner, Leer, WieOhneOptionen };

TEST(Kommandozeile, CallsAndTheirAnswers)
{
    TempFolder ohne;
    WriteBytes(ohne.path() / "in.txt", kDreiPersonen);
    ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);
    const std::string normal = ReadBytes(ohne.path() / "out.txt");

    struct Fall {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string ausgabeBeginn;  // "" for an empty standard output
        std::string fehler;
        Bericht bericht;
    };
    const Fall faelle[] = {
        {"help", {"--help"}, 0, "Aufruf: quarvelin-cli [-C ORDNER]", "", Bericht::Keiner},
        {"short help", {"-h"}, 0, "Aufruf: quarvelin-cli [-C ORDNER]", "", Bericht::Keiner},
        {"help ends the parsing", {"--help", "--unbekannt"}, 0, "Aufruf:", "", Bericht::Keiner},
        {"unknown long option", {"--unbekannt"}, 2, "", Falsch("unbekannte Option --unbekannt"), Bericht::Keiner},
        {"unknown short option", {"-x"}, 2, "", Falsch("unbekannte Option -x"), Bericht::Keiner},
        {"a value for an option without one", {"--help=ja"}, 2, "", Falsch("unbekannte Option --help=ja"),
         Bericht::Keiner},
        {"missing value of a long option", {"--potenzen"}, 2, "", Falsch("zu --potenzen fehlt der Wert"),
         Bericht::Keiner},
        {"missing value of -C", {"-C"}, 2, "", Falsch("zu -C fehlt der Wert"), Bericht::Keiner},
        {"stray argument", {"in.txt"}, 2, "", Falsch("unerwartetes Argument in.txt"), Bericht::Keiner},
        {"options end at the first argument", {"in.txt", "--help"}, 2, "", Falsch("unerwartetes Argument in.txt"),
         Bericht::Keiner},
        {"options end at --", {"--", "--help"}, 2, "", Falsch("unerwartetes Argument --help"), Bericht::Keiner},
        {"-- alone", {"--"}, 0, "", "", Bericht::WieOhneOptionen},
        {"= joins an option and its text", {"--potenzen=3", "--gewicht=1"}, 0, "", "", Bericht::WieOhneOptionen},
        {"an empty text is the default", {"--gewicht=", "--trennzeichen", ""}, 0, "", "",
         Bericht::WieOhneOptionen},
        {"a unique prefix names the option", {"--pot", "3"}, 0, "", "", Bericht::WieOhneOptionen},
        // A failed run reports the bare message of the run, as the window shows it.
        {"a text after =", {"--gewicht=abc"}, 1, "", "'abc' ist kein gültiger Gleitkommawert.\n", Bericht::Leer},
        {"a text in the next argument", {"--gewicht", "abc"}, 1, "", "'abc' ist kein gültiger Gleitkommawert.\n",
         Bericht::Leer},
        {"a text that begins with -", {"--gewicht", "-x"}, 1, "", "'-x' ist kein gültiger Gleitkommawert.\n",
         Bericht::Leer},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        const CliErgebnis e = RunCli(folder.path(), fall.args);
        EXPECT_EQ(e.status, fall.status);
        EXPECT_EQ(e.ausgabe.substr(0, fall.ausgabeBeginn.size()), fall.ausgabeBeginn);
        EXPECT_EQ(e.ausgabe.empty(), fall.ausgabeBeginn.empty());
        EXPECT_EQ(e.fehler, fall.fehler);
        const fs::path bericht = folder.path() / "out.txt";
        switch (fall.bericht) {
        case Bericht::Keiner: EXPECT_FALSE(fs::exists(bericht)); break;
        case Bericht::Leer: EXPECT_EQ(ReadBytes(bericht), ""); break;
        case Bericht::WieOhneOptionen: EXPECT_EQ(ReadBytes(bericht), normal); break;
        }
    }
}

TEST(Kommandozeile, VersionIsOneLine)
{
    TempFolder folder;
    const CliErgebnis e = RunCli(folder.path(), {"--version"});
    EXPECT_EQ(e.status, 0);
    const std::string kopf = "quarvelin-cli ";
    ASSERT_GT(e.ausgabe.size(), kopf.size() + 1);
    EXPECT_EQ(e.ausgabe.substr(0, kopf.size()), kopf);
    EXPECT_EQ(e.ausgabe.back(), '\n');
    const std::string version = e.ausgabe.substr(kopf.size(), e.ausgabe.size() - kopf.size() - 1);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_TRUE(std::all_of(version.begin(), version.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }))
        << version;
    EXPECT_EQ(e.fehler, "");
}

TEST(Kommandozeile, AFailedWriteToStandardOutputIsNoSuccess)
{
    TempFolder folder;
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const CliErgebnis e = RunCli(folder.path(), {option}, false, "/dev/full");
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, "quarvelin-cli: E/A-Fehler 28.\n");
    }
}

TEST(Kommandozeile, RunsInTheFolderOfMinusC)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    const std::string ordner = folder.path().string();
    const std::vector<std::string> formen[] = {{"-C", ordner}, {"-C" + ordner}, {"-C", ordner, "--"}};
    for (const std::vector<std::string>& args : formen) {
        SCOPED_TRACE(args[0]);
        fs::remove(folder.path() / "out.txt");
        TempFolder anderswo;
        const CliErgebnis e = RunCli(anderswo.path(), args);
        EXPECT_EQ(e.status, 0) << e.fehler;
        EXPECT_TRUE(fs::exists(folder.path() / "out.txt"));
        EXPECT_FALSE(fs::exists(anderswo.path() / "out.txt"));
    }

    TempFolder anderswo;
    const CliErgebnis fehlt = RunCli(anderswo.path(), {"-C", (folder.path() / "fehlt").string()});
    EXPECT_EQ(fehlt.status, 1);
    EXPECT_EQ(fehlt.fehler, "quarvelin-cli: Ordner " + (folder.path() / "fehlt").string() + ": Datei nicht gefunden.\n");
}

TEST(Kommandozeile, OptionsAreTheWindowsParameterTexts)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    const auto bericht = [&](const std::vector<std::string>& args) {
        EXPECT_EQ(RunCli(folder.path(), args).status, 0);
        return ReadBytes(folder.path() / "out.txt");
    };
    const std::string drei = bericht({"--trennzeichen", " | "});
    EXPECT_EQ(drei.substr(0, 20), "1.1.Symmetrie | 1.2.");
    EXPECT_EQ(drei.find(';'), std::string::npos);
    // "§" is the byte 0xA7 in the report; a character beyond Windows-1252 becomes "?".
    EXPECT_EQ(bericht({"--trennzeichen", "§"}).substr(13, 6), "\xA7" "1.2.V");
    EXPECT_EQ(bericht({"--trennzeichen=→"}).substr(13, 6), "?1.2.V");
}

// The sociogram's description needs no library; a build without them refuses
// the workbook and the pictures before the run, leaving the folder as it was.
TEST(Kommandozeile, TheBuildWithoutOutputLibrariesRefusesWhatItCannotMake)
{
    struct Fall {
        std::vector<std::string> args;
        const char* datei;
        bool braucht;  // the output libraries
    };
    const Fall faelle[] = {
        {{"--soziogramm", "s.dot"}, "s.dot", false},
        {{"--soziogramm", "s.DOT", "--soziogramm-art", "zielscheibe"}, "s.DOT", false},
        {{"--soziogramm", "s.svg"}, "s.svg", true},
        {{"--soziogramm", "s.png"}, "s.png", true},
        {{"--soziogramm", "s.pdf"}, "s.pdf", true},
        {{"--arbeitsmappe", "a.xlsx"}, "a.xlsx", true},
        {{"--arbeitsmappe", "a.xlsx", "--soziogramm", "s.dot"}, "a.xlsx", true},
    };
    const bool mit = QUARVELIN_MIT_ZUSATZBIBLIOTHEKEN;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.args[1]);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        WriteBytes(folder.path() / "out.txt", "von vorher");
        const CliErgebnis e = RunCli(folder.path(), fall.args);
        if (mit || !fall.braucht) {
            EXPECT_EQ(e.status, 0) << e.fehler;
            EXPECT_TRUE(fs::exists(folder.path() / fall.datei));
            continue;
        }
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.fehler.rfind("quarvelin-cli: diese Ausgabe des Programms ", 0), 0u) << e.fehler;
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "von vorher");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    }
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    ASSERT_EQ(RunCli(folder.path(), {"--soziogramm", "s.dot"}).status, 0);
    EXPECT_EQ(ReadBytes(folder.path() / "s.dot").rfind("digraph \"Soziogramm\" {\n", 0), 0u);
}

}  // namespace
