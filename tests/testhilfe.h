#pragma once
// Small helpers shared by the tests: temporary run folders and file bytes.

#include "basis/erweitert.h"

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <sys/types.h>

// A fresh empty folder below the system's temporary folder, removed again at
// the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An environment variable for the programs a test starts, then the old value.
class Umgebungsvariable {
public:
    Umgebungsvariable(const char* name, const std::string& wert);
    ~Umgebungsvariable();
    Umgebungsvariable(const Umgebungsvariable&) = delete;
    Umgebungsvariable& operator=(const Umgebungsvariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> alt_;
};

// The process works in folder for as long as this lives, as the window and the
// page run in theirs, and goes back to where it was.
class ImOrdner {
public:
    explicit ImOrdner(const std::filesystem::path& folder);
    ~ImOrdner();
    ImOrdner(const ImOrdner&) = delete;
    ImOrdner& operator=(const ImOrdner&) = delete;

private:
    std::filesystem::path zurueck_;
};

struct Laufausgang {
    std::string bericht;  // the bytes of out.txt
    std::string fehler;   // the message of what ended the run; "" when it ended normally
};

// Runs lauf in this process in a fresh folder that holds in.txt with eingabe.
Laufausgang LaufImOrdner(const std::string& eingabe, const std::function<void()>& lauf);

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The message of the Failure that ends call, run under the run's
// floating-point rule; "" when call ends normally.
std::string FehlermeldungVon(const std::function<void()>& call);

// The value of the attribute name="..." in the text of an SVG or XML start
// tag; "" where it has none.
std::string Attribut(const std::string& element, const std::string& name);

// text split at its line feeds.
std::vector<std::string> Zeilen(const std::string& text);

struct CliErgebnis {
    int status = -1;      // exit status, or -1 when the program did not exit normally
    std::string ausgabe;  // standard output
    std::string fehler;   // standard error
};

// Runs the program argv[0] (a path) with its arguments in folder (as its
// working directory). asNobody runs it as the user nobody, so that permissions
// bind even for root. A standard output other than empty goes to that file and
// is not captured.
CliErgebnis RunProgram(std::vector<std::string> argv, const std::filesystem::path& folder, bool asNobody = false,
                       const std::filesystem::path& standardOutput = {});

// Starts quarvelin-cli with args in folder (its working directory) beside
// the test, through the build's emulator if there is one, its standard
// error into fehler when given; returns its process id for waitpid.
pid_t CliStarten(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 const std::filesystem::path& fehler = {});

// Runs quarvelin-cli with the arguments in folder (as its working directory).
// asNobody runs it as the user nobody, so that permissions bind even for root.
// A standard output other than empty goes to that file and is not captured.
CliErgebnis RunCli(const std::filesystem::path& folder, const std::vector<std::string>& args, bool asNobody = false,
                   const std::filesystem::path& standardOutput = {});

// "" when /usr/bin/python3 can import openpyxl, which reads the workbooks
// back; otherwise why those checks are skipped. Asked once per program.
std::string OhneOpenpyxl();

// The three traps of a run, armed for as long as this lives: code under test
// that must never fault dies with SIGFPE if it does.
class TrapsEnabled {
public:
    TrapsEnabled() : softFaults_(ArmSoftFaults(true))
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    ~TrapsEnabled()
    {
        fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
        ArmSoftFaults(softFaults_);
    }
    TrapsEnabled(const TrapsEnabled&) = delete;
    TrapsEnabled& operator=(const TrapsEnabled&) = delete;

private:
    bool softFaults_;
};

// x · 2^n, rounded once like a product, and the next value after x towards
// y: for making operands, which the run itself never needs.
inline double Skaliert(double x, int n) { return std::ldexp(x, n); }
inline long double Skaliert(long double x, int n) { return std::ldexp(x, n); }
Erweitert80 Skaliert(Erweitert80 x, int n);
inline double Naechster(double x, double y) { return std::nextafter(x, y); }
inline long double Naechster(long double x, long double y) { return std::nextafter(x, y); }
Erweitert80 Naechster(Erweitert80 x, Erweitert80 y);

// Sanitizer builds: the leak check of the programs that a test starts passes
// over what Graphviz and the font libraries keep for good. Their frames, which
// the suppressions name, only the slow unwinder finds. Call before the first
// program that draws a sociogram.
void FremdeLeckeUebergehen();
