#pragma once
// The folder of a benchmark's runs: fresh, below the system's temporary
// folder, holding in.txt, and the working directory while it lives.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class Laufordner {
public:
    explicit Laufordner(const std::string& eingabe)
    {
        std::string muster = (std::filesystem::temp_directory_path() / "quarvelin-bench-XXXXXX").string();
        pfad_ = ::mkdtemp(muster.data());
        std::ofstream(pfad_ / "in.txt", std::ios::binary) << eingabe;
        zurueck_ = std::filesystem::current_path();
        std::filesystem::current_path(pfad_);
    }
    ~Laufordner()
    {
        std::filesystem::current_path(zurueck_);
        std::filesystem::remove_all(pfad_);
    }
    Laufordner(const Laufordner&) = delete;
    Laufordner& operator=(const Laufordner&) = delete;

    const std::filesystem::path& pfad() const { return pfad_; }

private:
    std::filesystem::path pfad_;
    std::filesystem::path zurueck_;
};

// in.txt of the bundled example network.
inline std::string Beispielnetz()
{
    std::ifstream ein(std::filesystem::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}
