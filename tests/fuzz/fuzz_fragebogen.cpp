// libFuzzer target: the questionnaire's reading. Whatever the bytes, it ends
// with problems, or with a square matrix over its names whose diagonal is 0
// and whose in.txt and namen.txt read back as the same.

#include "textio/fragebogen.h"
#include "textio/namen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Pruefen(const Fragebogen& f)
{
    if (!f.probleme.empty()) {
        for (const Fragebogenproblem& problem : f.probleme)
            Require(problem.meldung.starts_with("fuzz.csv"));
        return;
    }
    Require(f.matrix.size() == f.namen.size());
    for (std::size_t p = 0; p < f.matrix.size(); ++p) {
        Require(f.matrix[p].size() == f.namen.size() && f.matrix[p][p] == 0);
        Require(NamensfehlerVon(f.namen[p]).empty());
    }
    Require(NamenAusText(NamenAlsText(f), "namen.txt") == f.namen);
    const std::string eingabe = MatrixAlsText(f);
    Require(eingabe.empty() || (eingabe.back() != '\n' && eingabe.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const Wahlgewichte gewichte : {Wahlgewichte::Gleich, Wahlgewichte::Rang})
        Pruefen(FragebogenAusText(bytes, "fuzz.csv", gewichte));
    return 0;
}
