// Whole reports, byte for byte: each folder of tests/data/bericht holds an
// in.txt, the parameter texts (one "name=text" per line) and the out.txt the
// run must write; the README there says where each out.txt came from.

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Parameter(const fs::path& datei)
{
    std::vector<std::string> args;
    std::ifstream in(datei);
    for (std::string zeile; std::getline(in, zeile);)
        args.push_back("--" + zeile);
    return args;
}

// The first line where two reports differ, for a readable failure.
std::string ErsterUnterschied(const std::string& a, const std::string& b)
{
    std::size_t zeile = 1;
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            const auto ende = [&](const std::string& s) { return s.substr(anfang, s.find('\n', i) - anfang); };
            return "line " + std::to_string(zeile) + ":\n  got:  " + ende(a) + "\n  want: " + ende(b);
        }
        if (a[i] == '\n') {
            ++zeile;
            anfang = i + 1;
        }
    }
    return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

TEST(Bericht, EveryFixtureComesOutByteForByte)
{
    std::size_t faelle = 0;
    for (const fs::directory_entry& fall : fs::directory_iterator(QUARVELIN_TEST_DATA "/bericht")) {
        if (!fall.is_directory())
            continue;
        SCOPED_TRACE(fall.path().filename().string());
        TempFolder folder;
        fs::copy_file(fall.path() / "in.txt", folder.path() / "in.txt");
        const CliErgebnis e = RunCli(folder.path(), Parameter(fall.path() / "parameter"));
        EXPECT_EQ(e.status, 0) << e.fehler;
        const std::string bericht = ReadBytes(folder.path() / "out.txt");
        const std::string erwartet = ReadBytes(fall.path() / "out.txt");
        EXPECT_TRUE(bericht == erwartet) << ErsterUnterschied(bericht, erwartet);
        ++faelle;
    }
    EXPECT_GT(faelle, 0u) << "no fixtures found";
}

}  // namespace
