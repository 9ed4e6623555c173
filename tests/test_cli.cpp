// The command line of quarvelin-cli: options, their mistakes, and what goes
// to standard output and standard error.

#include "bench/netzgenerator.h"
#include "testhilfe.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Three rows of three numbers, joined by CRLF with no line break after the last one. That missing
// break matters: the same text with a trailing CRLF gets the "nicht quadratisch" report instead,
// as SaysWhyInTxtWasNotTaken shows.
const std::string kDreiPersonen = "0 2 0\r\n1 0 1\r\n0 0 0";

// Builds the complete standard error of a refused command line, so tests can compare it byte for
// byte. It belongs with status 2; a failure with status 1 has no hint to --help and is spelled out
// where it is expected.
std::string Falsch(const std::string& warum) { return "quarvelin-cli: " + warum + "\nMehr mit --help.\n"; }

// What a call leaves as out.txt.
enum class Bericht { Keiner, Leer, WieOhneOptionen };

// Runs each row in a fresh folder with the same in.txt and checks status, both output streams and
// what became of out.txt. The state of out.txt tells a refused command line from a run that began.
TEST(Kommandozeile, CallsAndTheirAnswers)
{
    // The report of a run without options is the yardstick for the WieOhneOptionen rows. ASSERT
    // stops the test here, because comparing with the report of a failed run would prove nothing.
    TempFolder ohne;
    WriteBytes(ohne.path() / "in.txt", kDreiPersonen);
    ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);
    const std::string normal = ReadBytes(ohne.path() / "out.txt");

    // fehler is compared whole, while of standard output just the beginning is pinned, so the help
    // text can grow without touching the table.
    struct Fall {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string ausgabeBeginn;  // "" for an empty standard output
        std::string fehler;
        Bericht bericht;
    };
    // Rows that give a value and still expect WieOhneOptionen pin the defaults along with the
    // syntax: --potenzen=3 and --gewicht=1 must yield the same report as no options. Changing a
    // default breaks them. The --pot row also needs "pot" to stay the beginning of one option name
    // only.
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
        // With an empty ausgabeBeginn this compares substr(0, 0) with "" and holds for whatever
        // was printed. The next check closes that gap by demanding that the output is empty
        // exactly when the expected beginning is.
        EXPECT_EQ(e.ausgabe.substr(0, fall.ausgabeBeginn.size()), fall.ausgabeBeginn);
        EXPECT_EQ(e.ausgabe.empty(), fall.ausgabeBeginn.empty());
        EXPECT_EQ(e.fehler, fall.fehler);
        const fs::path bericht = folder.path() / "out.txt";
        // The three outcomes mark how far a call got: refused or answered before the run, failed
        // after out.txt was opened, or finished.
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
    // The prefix has 14 characters, so at least 16 bytes are required: prefix, one character of
    // version, line break. Without this guard back() and the length computed below would be
    // undefined or wrap around on short output.
    ASSERT_GT(e.ausgabe.size(), kopf.size() + 1);
    EXPECT_EQ(e.ausgabe.substr(0, kopf.size()), kopf);
    EXPECT_EQ(e.ausgabe.back(), '\n');
    // Cuts off the prefix and the last byte. For "quarvelin-cli 1.2.3\n", 20 bytes long, the
    // length is 20 - 14 - 1 = 5, which leaves "1.2.3".
    const std::string version = e.ausgabe.substr(kopf.size(), e.ausgabe.size() - kopf.size() - 1);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    // Allowing nothing but digits and dots also rules out a second line break inside the text,
    // which is what makes the output one line.
    EXPECT_TRUE(std::all_of(version.begin(), version.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }))
        << version;
    EXPECT_EQ(e.fehler, "");
}

TEST(Kommandozeile, AFailedWriteToStandardOutputIsNoSuccess)
{
    TempFolder folder;
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // On Linux each write to /dev/full fails with ENOSPC, number 28, the one named in the
        // message. A short text held in a buffer may meet that error only when it is flushed, so
        // the exit status must not be settled before then.
        const CliErgebnis e = RunCli(folder.path(), {option}, false, "/dev/full");
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, "quarvelin-cli: E/A-Fehler 28.\nDer Datenträger ist voll: schaffen Sie Platz oder arbeiten "
                            "Sie in einem anderen Ordner.\n");
    }
}

TEST(Kommandozeile, RunsInTheFolderOfMinusC)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    const std::string ordner = folder.path().string();
    // The three spellings are the folder as its own argument, the folder joined to -C, and the
    // first form followed by "--", which ends the options without adding an argument.
    const std::vector<std::string> formen[] = {{"-C", ordner}, {"-C" + ordner}, {"-C", ordner, "--"}};
    for (const std::vector<std::string>& args : formen) {
        SCOPED_TRACE(args[0]);
        // The three forms share one target folder. Without this removal the report of the first
        // form would satisfy the check for the later two.
        fs::remove(folder.path() / "out.txt");
        // The working folder is empty and has no in.txt, so a successful run shows that the input
        // was read from the folder of -C as well.
        TempFolder anderswo;
        const CliErgebnis e = RunCli(anderswo.path(), args);
        EXPECT_EQ(e.status, 0) << e.fehler;
        EXPECT_TRUE(fs::exists(folder.path() / "out.txt"));
        EXPECT_FALSE(fs::exists(anderswo.path() / "out.txt"));
    }

    TempFolder anderswo;
    // The command line is well formed and just the folder is missing, hence status 1, with the
    // program's name in front but no hint to --help.
    const CliErgebnis fehlt = RunCli(anderswo.path(), {"-C", (folder.path() / "fehlt").string()});
    EXPECT_EQ(fehlt.status, 1);
    EXPECT_EQ(fehlt.fehler, "quarvelin-cli: Ordner " + (folder.path() / "fehlt").string() + ": Datei nicht gefunden.\n");
}

TEST(Kommandozeile, SaysWhyInTxtWasNotTaken)
{
    // The report is in Windows-1252, so its umlauts are single bytes. A hex escape swallows all
    // hex digits after it; these end in time because l, g and s are none. Text that goes on with
    // 0-9 or a-f needs the literal split after the escape.
    const std::string nichtQuadratisch =
        "Sie haben nicht eine quadratische Matrix eingegeben\r\n"
        "oder Ihre Matrix enth\xE4lt leere Zellen\r\n"
        "oder Ihre Datei enth\xE4lt nach der Matrix leere Zellen oder andere (unsichtbare) Zeichen.\r\n"
        "Beim Einf\xFCgen von Tabellen aus Excel steht z.B. am Schluss ein Absatzzeichen, das\r\n"
        "gel\xF6scht werden muss.\r\n";
    // A report of the square matrix for the last row, which must come out unchanged and without a
    // hint.
    TempFolder ohne;
    WriteBytes(ohne.path() / "in.txt", kDreiPersonen);
    ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);
    const std::string quadrat = ReadBytes(ohne.path() / "out.txt");
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> args;
        int status;
        std::string fehler;
        std::string bericht;
    };
    // An input of the wrong shape is no failed run: status 0, the notice as the report and a hint
    // on standard error. Input that is not numeric fails with status 1 and leaves out.txt empty.
    // In the second row 3 lies between the squares 1 and 4, which the hint names.
    const Fall faelle[] = {
        {"a trailing line break", kDreiPersonen + "\r\n", {}, 0,
         "in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch.\n", nichtQuadratisch},
        {"a count that is not square", "1 0 1", {}, 0,
         "in.txt enthält 3 Zahlen; 3 ist keine Quadratzahl (1 × 1 = 1, 2 × 2 = 4).\n", nichtQuadratisch},
        {"semicolons", "0;1\r\n1;0", {}, 1,
         "Ungültige numerische Eingabe.\nin.txt, Zeile 1: „0;1“ ist keine ganze Zahl; zwischen den Zahlen steht "
         "„;“ statt eines Leerschlags.\n",
         ""},
        {"a letter on line 3", "0 1 0\r\n0 0 1\r\n1 O 0", {}, 1,
         "Ungültige numerische Eingabe.\nin.txt, Zeile 3: „O“ ist keine ganze Zahl; darin steht der Buchstabe „O“.\n",
         ""},
        // Another failure comes before in.txt is read: in.txt is not its cause.
        {"a weight that is no number", "0;1\r\n1;0", {"--gewicht", "abc"}, 1,
         "'abc' ist kein gültiger Gleitkommawert.\n", ""},
        {"a square matrix", kDreiPersonen, {}, 0, "", quadrat},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", fall.eingabe);
        // Run from elsewhere: the hint reads the in.txt of -C's folder.
        TempFolder anderswo;
        std::vector<std::string> args{"-C", folder.path().string()};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const CliErgebnis e = RunCli(anderswo.path(), args);
        EXPECT_EQ(e.status, fall.status);
        EXPECT_EQ(e.fehler, fall.fehler);
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), fall.bericht);
    }
}

TEST(Kommandozeile, OptionsAreTheWindowsParameterTexts)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    // Runs in the same folder each time, so the returned text is that of the latest call.
    // EXPECT_EQ is needed here: ASSERT_EQ leaves its function with a plain return, which a lambda
    // that returns a string does not allow.
    const auto bericht = [&](const std::vector<std::string>& args) {
        EXPECT_EQ(RunCli(folder.path(), args).status, 0);
        return ReadBytes(folder.path() / "out.txt");
    };
    // "1.1.Symmetrie" is 13 characters long, so with " | " and "1.2." the first 20 are fixed. The
    // checks below start at offset 13 for the same reason and take 6 bytes: one for the separator
    // and five for "1.2.V".
    const std::string drei = bericht({"--trennzeichen", " | "});
    EXPECT_EQ(drei.substr(0, 20), "1.1.Symmetrie | 1.2.");
    // The check above sees one separator; this one covers the rest of the report, where no
    // semicolon may be left.
    EXPECT_EQ(drei.find(';'), std::string::npos);
    // "§" is the byte 0xA7 in the report; a character beyond Windows-1252 becomes "?".
    EXPECT_EQ(bericht({"--trennzeichen", "§"}).substr(13, 6), "\xA7" "1.2.V");
    EXPECT_EQ(bericht({"--trennzeichen=→"}).substr(13, 6), "?1.2.V");
}

// What a folder holds: each entry's kind, and a regular file's bytes or a
// link's target.
std::map<std::string, std::string> Bestand(const fs::path& ordner)
{
    // directory_iterator gives entries in no fixed order. The map sorts them by name, so two
    // snapshots can be compared with ==.
    std::map<std::string, std::string> bestand;
    for (const auto& eintrag : fs::directory_iterator(ordner)) {
        // symlink_status does not follow links. With status() a link would be recorded as whatever
        // it points to, and a link replaced by a file could go unnoticed.
        const fs::file_status art = eintrag.symlink_status();
        // The kind goes in front of the contents so that an empty file and an empty folder differ.
        // What lies inside a subfolder is not recorded.
        std::string inhalt = std::to_string(static_cast<int>(art.type())) + ":";
        // Opening is kept to regular files: reading a named pipe would block until someone writes
        // to it, and a socket cannot be opened as a file.
        if (art.type() == fs::file_type::regular)
            inhalt += ReadBytes(eintrag.path());
        else if (art.type() == fs::file_type::symlink)
            inhalt += fs::read_symlink(eintrag.path()).string();
        bestand[eintrag.path().filename().string()] = inhalt;
    }
    return bestand;
}

// Leaves a socket file at datei for a row of the refusal table. It returns void because the ASSERT
// macros need that.
void SocketAnlegen(const fs::path& datei)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // sun_path is a short fixed array, 108 bytes on Linux. The path must be strictly shorter so
    // that a terminating zero fits; copy() writes none, and it comes from the zeroed adresse.
    ASSERT_LT(datei.string().size(), sizeof(adresse.sun_path));
    datei.string().copy(adresse.sun_path, sizeof(adresse.sun_path) - 1);
    // bind creates the file in the folder. Closing the descriptor afterwards does not remove it,
    // so the entry is still there when the program runs.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof(adresse)), 0);
    ::close(fd);
}

// "{o}" in a text stands for the run's folder.
std::string MitOrdner(std::string text, const fs::path& ordner)
{
    // Searches from the start again after each replacement, so the folder's path must not itself
    // contain "{o}", or the loop would not end. With the folder /tmp/x, "{o}/./in.txt" becomes
    // "/tmp/x/./in.txt".
    for (std::string::size_type stelle; (stelle = text.find("{o}")) != std::string::npos;)
        text.replace(stelle, 3, ordner.string());
    return text;
}

// Each row prepares a folder, asks for an output or names file that must be refused, and expects
// status 2 with the folder exactly as it was. Comparing snapshots catches a removed old output or
// a stray temporary file as well as a changed report.
TEST(Ausgabenamen, ANameTheRunMayNotWriteIsRefusedBeforeAnythingIsTouched)
{
    using Vorbereitung = std::function<void(const fs::path&)>;
    const Vorbereitung nichts = [](const fs::path&) {};
    // Returns a preparation that sets a link called name pointing to ziel. The inner lambda copies
    // both pointers because it runs after this call has ended; the literals behind them live on. A
    // relative ziel is resolved from the folder the link lies in.
    const auto verweis = [](const char* name, const char* ziel) {
        return [=](const fs::path& o) { fs::create_symlink(ziel, o / name); };
    };
    // meldung is the bare reason; the loop adds the frame through Falsch. Both args and meldung
    // may contain "{o}", since the program repeats a name as it was given.
    struct Fall {
        const char* name;
        Vorbereitung vorbereiten;
        std::vector<std::string> args;
        std::string meldung;
    };
    // When two outputs clash, the message names the workbook first, whatever the order of the
    // options. An output's temporary name is the file name with a dot in front and
    // ".quarvelin-tmp" behind, so a.svg is written as .a.svg.quarvelin-tmp; that name must be
    // neither another output nor taken by a folder or a link.
    const Fall faelle[] = {
        {"the input", nichts, {"--arbeitsmappe", "in.txt"}, "Ausgabe in.txt: das ist die Eingabe in.txt"},
        {"the input by its full name", nichts, {"--arbeitsmappe", "{o}/./in.txt"},
         "Ausgabe {o}/./in.txt: das ist die Eingabe in.txt"},
        {"the input through a link", verweis("l.xlsx", "in.txt"), {"--arbeitsmappe", "l.xlsx"},
         "Ausgabe l.xlsx: das ist die Eingabe in.txt"},
        {"the report", nichts, {"--arbeitsmappe", "out.txt"}, "Ausgabe out.txt: das ist der Bericht out.txt"},
        {"the report through a hard link", [](const fs::path& o) { fs::create_hard_link(o / "out.txt", o / "h.svg"); },
         {"--soziogramm", "h.svg"}, "Ausgabe h.svg: das ist der Bericht out.txt"},
        {"the report not yet written", [](const fs::path& o) { fs::remove(o / "out.txt"); },
         {"--arbeitsmappe", "./out.txt"}, "Ausgabe ./out.txt: das ist der Bericht out.txt"},
        {"the names file", [](const fs::path& o) { WriteBytes(o / "namen.txt", "A\nB\nC\n"); },
         {"--arbeitsmappe", "namen.txt"}, "Ausgabe namen.txt: das ist die Namensdatei namen.txt"},
        // A later run would read it.
        {"the names file not yet there", nichts, {"--arbeitsmappe", "./namen.txt"},
         "Ausgabe ./namen.txt: das ist die Namensdatei namen.txt"},
        {"the names file given", [](const fs::path& o) { WriteBytes(o / "liste.svg", "A\nB\nC\n"); },
         {"--namen", "liste.svg", "--soziogramm", "liste.svg"}, "Ausgabe liste.svg: das ist die Namensdatei liste.svg"},
        // The report would be written over the names just read.
        {"the report as the names file", nichts, {"--namen", "out.txt"},
         "Namensdatei out.txt: das ist der Bericht out.txt"},
        {"the report as the names file through a link", verweis("namen.txt", "out.txt"), {},
         "Namensdatei namen.txt: das ist der Bericht out.txt"},
        {"one output twice", nichts, {"--arbeitsmappe", "x.svg", "--soziogramm", "x.svg"},
         "Ausgaben x.svg und x.svg: das ist dieselbe Datei"},
        {"one output under two names", [](const fs::path& o) { fs::create_directory(o / "sub"); },
         {"--soziogramm", "x.svg", "--arbeitsmappe", "sub/../x.svg"},
         "Ausgaben sub/../x.svg und x.svg: das ist dieselbe Datei"},
        {"one output and a link to it",
         [](const fs::path& o) {
             // The file exists before the link to it, so both names lead to one present file. The
             // two rows above cover names whose file does not exist yet and has to be recognised
             // by its path.
             WriteBytes(o / "x.svg", "alt");
             fs::create_symlink("x.svg", o / "y.svg");
         },
         {"--arbeitsmappe", "y.svg", "--soziogramm", "x.svg"}, "Ausgaben y.svg und x.svg: das ist dieselbe Datei"},
        {"one output the other's temporary name", nichts,
         {"--soziogramm", "a.svg", "--arbeitsmappe", ".a.svg.quarvelin-tmp"},
         "Ausgaben .a.svg.quarvelin-tmp und a.svg: die eine ist der Zwischenname der anderen"},
        // The system takes in.txt/.. as a folder only where in.txt is one.
        {"a folder part through a file", nichts, {"--soziogramm", "in.txt/../x.svg"},
         "Ausgabe in.txt/../x.svg: ihr Ordner in.txt/../ führt durch eine Datei"},
        {"a folder", [](const fs::path& o) { fs::create_directory(o / "m.xlsx"); }, {"--arbeitsmappe", "m.xlsx"},
         "Ausgabe m.xlsx: dort liegt ein Ordner"},
        {"a named pipe", [](const fs::path& o) { ASSERT_EQ(::mkfifo((o / "s.svg").c_str(), 0600), 0); },
         {"--soziogramm", "s.svg"}, "Ausgabe s.svg: dort liegt eine benannte Pipe"},
        {"a socket", [](const fs::path& o) { SocketAnlegen(o / "m.xlsx"); }, {"--arbeitsmappe", "m.xlsx"},
         "Ausgabe m.xlsx: dort liegt ein Socket"},
        {"a device", nichts, {"--arbeitsmappe", "/dev/null"}, "Ausgabe /dev/null: dort liegt ein Gerät"},
        {"a link to a device", verweis("s.png", "/dev/null"), {"--soziogramm", "s.png"},
         "Ausgabe s.png: dort liegt ein Verweis; sein Ziel ist ein Gerät"},
        {"a link to a folder", verweis("m.xlsx", "."), {"--arbeitsmappe", "m.xlsx"},
         "Ausgabe m.xlsx: dort liegt ein Verweis; sein Ziel ist ein Ordner"},
        {"a folder under the temporary name",
         [](const fs::path& o) { fs::create_directory(o / ".m.xlsx.quarvelin-tmp"); }, {"--arbeitsmappe", "m.xlsx"},
         "Ausgabe m.xlsx: ihr Zwischenname .m.xlsx.quarvelin-tmp ist belegt"},
        {"a link under the temporary name", verweis(".s.svg.quarvelin-tmp", "in.txt"), {"--soziogramm", "s.svg"},
         "Ausgabe s.svg: ihr Zwischenname .s.svg.quarvelin-tmp ist belegt"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        // Known old contents make it visible if the report was opened before the refusal. The row
        // with the hard link also needs this file to exist.
        WriteBytes(folder.path() / "out.txt", "OLD\r\n");
        // Preparation comes after both files are written, because some rows link to out.txt or
        // remove it, and before the snapshot, so that its own changes are not taken for the
        // program's.
        fall.vorbereiten(folder.path());
        const auto vorher = Bestand(folder.path());
        // From elsewhere: names are taken in the folder of -C.
        std::vector<std::string> args{"-C", folder.path().string()};
        for (const std::string& arg : fall.args)
            args.push_back(MitOrdner(arg, folder.path()));
        TempFolder anderswo;
        const CliErgebnis e = RunCli(anderswo.path(), args);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(e.fehler, Falsch(MitOrdner(fall.meldung, folder.path())));
        EXPECT_EQ(Bestand(folder.path()), vorher);
        // A relative name resolved against the working folder instead of the folder of -C would
        // leave its trace here.
        EXPECT_TRUE(fs::is_empty(anderswo.path()));
    }
}

// One message for the .svg, .png and .pdf rows below; the .dot description is exempt from the
// refusal.
constexpr const char* kNurBeschreibung =
    "Diese Fassung des Programms kann keine Soziogramme als Bild zeichnen, nur ihre Beschreibung (.dot)";

TEST(Ausgabenamen, ABuildWithoutTheLibrariesRefusesTheirOutputsBeforeTheRun)
{
    if (ZusatzbibliothekenEnthalten())
        GTEST_SKIP() << "this build makes workbooks and pictures";
    struct Fall {
        std::vector<std::string> args;
        const char* meldung;
    };
    const Fall faelle[] = {
        {{"--arbeitsmappe", "m.xlsx"}, "Diese Fassung des Programms kann keine Arbeitsmappen erstellen"},
        {{"--soziogramm", "s.svg"}, kNurBeschreibung},
        {{"--soziogramm", "s.png", "--soziogramm-art", "zielscheibe"}, kNurBeschreibung},
        {{"--soziogramm", "s.pdf"}, kNurBeschreibung},
    };
    // args[1] is the output's name in each row, so it serves both as the trace and as the name of
    // the old file.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.args[1]);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        WriteBytes(folder.path() / "out.txt", "OLD\r\n");
        // An old output of the requested name has to survive a refusal. Once a run has opened
        // out.txt the opposite holds: the old outputs are gone even if it fails.
        WriteBytes(folder.path() / fall.args[1], "alt");
        const auto vorher = Bestand(folder.path());
        const CliErgebnis e = RunCli(folder.path(), fall.args);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.fehler, Falsch(fall.meldung));
        EXPECT_EQ(Bestand(folder.path()), vorher);
    }
}

// The sociogram's description needs no library: every build writes it.
TEST(Ausgabenamen, EveryBuildWritesTheDescription)
{
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        // The upper-case ending must be recognised as .dot, while the file keeps the name exactly
        // as given.
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "s.DOT", "--soziogramm-art", art});
        EXPECT_EQ(e.status, 0) << e.fehler;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix without scanning the whole text.
        EXPECT_EQ(ReadBytes(folder.path() / "s.DOT").rfind("digraph \"Soziogramm\" {\n", 0), 0u);
    }
}

// quarvelin-cli with args in folder, after the shell command grenze (a limit
// such as "ulimit -f 20"; "" for none).
CliErgebnis RunCliUnter(const fs::path& folder, const std::string& grenze, const std::vector<std::string>& args)
{
    // After -c and the script, sh takes the next argument as $0 and the rest as $@, so names pass
    // through without any quoting. exec replaces the shell, which hands on both the limit and the
    // exit status; && keeps the program from running unlimited if setting the limit fails.
    std::vector<std::string> argv{"/bin/sh", "-c", grenze + (grenze.empty() ? "" : " && ") + "exec \"$0\" \"$@\""};
    // An emulator has to stand before the program: it becomes $0, and the program's path moves to
    // the front of $@.
    if (const std::string emulator = QUARVELIN_CLI_EMULATOR; !emulator.empty())
        argv.push_back(emulator);
    argv.push_back(QUARVELIN_CLI);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(std::move(argv), folder);
}

// The names come out in the map's byte order, with a leading dot before the letters. Lists
// compared with the result must be sorted the same way.
std::vector<std::string> Namen(const std::map<std::string, std::string>& bestand)
{
    std::vector<std::string> namen;
    for (const auto& [name, inhalt] : bestand)
        namen.push_back(name);
    return namen;
}

// Lets one of two outputs fail and expects neither in the folder, while the report is complete
// because it does not depend on them.
TEST(Ausgaben, WhenOneFailsNoneAppearsAndTheOldOnesAreGone)
{
    if (!ZusatzbibliothekenEnthalten())
        GTEST_SKIP() << "this build makes no workbooks or pictures";
    FremdeLeckeUebergehen();
    TempFolder ohne;
    WriteBytes(ohne.path() / "in.txt", kDreiPersonen);
    ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);
    const std::string bericht = ReadBytes(ohne.path() / "out.txt");
    struct Fall {
        const char* name;
        const char* grenze;
        std::vector<std::string> args;
        const char* meldung;
    };
    // ulimit -f counts blocks of 512 bytes, in some shells 1024, so 20 means 10 or 20 KB: enough
    // for the report and the picture, too little for the workbook. Error 27 is EFBIG on Linux.
    // Crossing the limit also raises SIGXFSZ, which by default ends the process, so status 1
    // requires that the signal does not kill the program.
    const Fall faelle[] = {
        {"the workbook's folder is missing", "", {"--soziogramm", "s.svg", "--arbeitsmappe", "fehlt/m.xlsx"},
         "Datei nicht gefunden.\n"},
        {"the picture's folder is missing", "", {"--soziogramm", "fehlt/s.png", "--arbeitsmappe", "m.xlsx"},
         "Datei nicht gefunden.\n"},
        // out.txt takes 9 KB, the picture 4 KB, the workbook 41 KB.
        {"the workbook meets the file-size limit", "ulimit -f 20",
         {"--soziogramm", "s.svg", "--arbeitsmappe", "m.xlsx"},
         "E/A-Fehler 27.\nDie Datei wird größer, als das System hier erlaubt (eine Grenze der Dateigröße).\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        // All three old files are laid out in each row, including the one the row does not ask
        // for, to show that just the requested names are cleared.
        for (const char* alt : {"s.svg", "s.png", "m.xlsx"})
            WriteBytes(folder.path() / alt, "alt");
        const CliErgebnis e = RunCliUnter(folder.path(), fall.grenze, fall.args);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, fall.meldung);
        EXPECT_TRUE(ReadBytes(folder.path() / "out.txt") == bericht) << "the report is complete";
        // The old outputs went when out.txt was opened; an old file of a name
        // not asked for stays.
        std::vector<std::string> bleibt{"in.txt", "out.txt"};
        // Whole arguments are compared. In the first row "fehlt/m.xlsx" is not "m.xlsx", so the
        // old m.xlsx stays along with s.png, while s.svg goes: in.txt, m.xlsx, out.txt, s.png
        // remain.
        for (const char* alt : {"m.xlsx", "s.png", "s.svg"})
            if (std::find(fall.args.begin(), fall.args.end(), alt) == fall.args.end())
                bleibt.push_back(alt);
        std::sort(bleibt.begin(), bleibt.end());
        EXPECT_EQ(Namen(Bestand(folder.path())), bleibt);
    }
}

TEST(Ausgaben, AParameterErrorAfterOutTxtWasOpenedHasRemovedTheOldOnes)
{
    if (!ZusatzbibliothekenEnthalten())
        GTEST_SKIP() << "this build makes no workbooks or pictures";
    struct Fall {
        std::vector<std::string> args;
        const char* meldung;
    };
    // These texts are judged after out.txt has been opened, unlike the names of outputs, which are
    // refused with status 2 before the run.
    const Fall faelle[] = {
        {{"--gewicht", "abc"}, "'abc' ist kein gültiger Gleitkommawert.\n"},
        {{"--potenzen", "1"}, "Die Anzahl der Potenzen muss mindestens 2 sein.\n"},
        {{"--indgewicht", "x"}, "'x' ist kein gültiger Gleitkommawert.\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.args[0]);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        // The third file imitates the leftover of an interrupted run, which must be cleared
        // together with the old outputs.
        for (const char* alt : {"m.xlsx", "s.svg", ".m.xlsx.quarvelin-tmp"})
            WriteBytes(folder.path() / alt, "alt");
        std::vector<std::string> args{"--arbeitsmappe", "m.xlsx", "--soziogramm", "s.svg"};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const CliErgebnis e = RunCli(folder.path(), args);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, fall.meldung);
        // All three old files are gone and no new output has come, though both were requested;
        // out.txt remains from the run that failed.
        EXPECT_EQ(Namen(Bestand(folder.path())), (std::vector<std::string>{"in.txt", "out.txt"}));
    }
}

// Starts quarvelin-cli with args in folder and kills it as soon as the file
// zeichen is there; true when it died with zeichen still there.
bool MittenImSchreibenBeenden(const fs::path& folder, const std::vector<std::string>& args, const fs::path& zeichen)
{
    const pid_t kind = CliStarten(folder, args);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs. Any other result ends the loop:
    // the run was over before zeichen was seen, and the answer is false. The pause of 100
    // microseconds keeps the polling fine enough to catch a short-lived file.
    while (::waitpid(kind, &status, WNOHANG) == 0) {
        if (fs::exists(zeichen)) {
            ::kill(kind, SIGKILL);
            ::waitpid(kind, &status, 0);
            // The child may have finished or renamed the file between the sighting and the kill. A
            // normal exit fails WIFSIGNALED, and a renamed file fails the second exists(), so such
            // near misses do not count as hits.
            return WIFSIGNALED(status) && fs::exists(zeichen);
        }
        ::usleep(100);
    }
    return false;
}

TEST(Ausgaben, WhatAKilledRunLeftGoesWithTheNextRun)
{
    if (!ZusatzbibliothekenEnthalten())
        GTEST_SKIP() << "this build makes no workbooks or pictures";
    FremdeLeckeUebergehen();
    // The signal goes to the process that was started, and under an emulator that process is not
    // the program itself.
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "the emulator, not the program, would be killed";
    TempFolder folder;
    // 50 persons: the workbook takes a while to write.
    WriteBytes(folder.path() / "in.txt", ZufallsNetz(50, 0.1, 50));
    const std::vector<std::string> args{"--soziogramm", "s.svg", "--arbeitsmappe", "m.xlsx"};
    const fs::path mappe = folder.path() / ".m.xlsx.quarvelin-tmp";
    // A hit also requires that s.svg is missing, meaning the finished picture has not yet taken
    // its final name. An attempt that ran to its end leaves s.svg behind, but the next one clears
    // it when it opens out.txt.
    bool getroffen = false;
    // A kill that lands while the finished outputs take their names misses
    // the moment sought; the next run clears what it left.
    for (int versuch = 0; versuch < 10 && !getroffen; ++versuch)
        getroffen = MittenImSchreibenBeenden(folder.path(), args, mappe) && !fs::exists(folder.path() / "s.svg");
    ASSERT_TRUE(getroffen) << "the run was never caught writing the workbook";
    // The picture was done and waits under its temporary name.
    EXPECT_EQ(Namen(Bestand(folder.path())),
              (std::vector<std::string>{".m.xlsx.quarvelin-tmp", ".s.svg.quarvelin-tmp", "in.txt", "out.txt"}));
    // Regular files left under the temporary names must not count as taken, unlike the folder and
    // the link in the refusal table; otherwise one killed run would block all later ones with the
    // same outputs.
    const CliErgebnis e = RunCli(folder.path(), args);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.fehler, "");
    EXPECT_EQ(Namen(Bestand(folder.path())), (std::vector<std::string>{"in.txt", "m.xlsx", "out.txt", "s.svg"}));
}

}  // namespace
