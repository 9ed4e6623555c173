#pragma once
// Small helpers shared by the tests: temporary run folders and file bytes.

#include "textio/erweitert.h"

#include <cfenv>
#include <filesystem>
#include <string>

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

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

#include <vector>

struct CliErgebnis {
    int status = -1;      // exit status, or -1 when the program did not exit normally
    std::string ausgabe;  // standard output
    std::string fehler;   // standard error
};

// Runs quarvelin-cli with the arguments in folder (as its working directory).
// asNobody runs it as the user nobody, so that permissions bind even for root.
CliErgebnis RunCli(const std::filesystem::path& folder, const std::vector<std::string>& args, bool asNobody = false);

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
