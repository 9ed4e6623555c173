// Fuzzes the reading of in.txt: whatever the bytes, reading ends with the
// numbers or with "Ungültige numerische Eingabe", never with a crash or hang.

#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string datei = [] {
        char pattern[] = "/tmp/quarvelin-fuzz-XXXXXX";
        const int handle = ::mkstemp(pattern);
        ::close(handle);
        return std::string(pattern);
    }();
    std::FILE* out = std::fopen(datei.c_str(), "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const FloatingPointRule regel;
    OpenInput(datei);
    CheckResult();
    std::size_t gelesen = 0;
    try {
        while (!AtEnd()) {
            CheckResult();
            ReadInteger();
            CheckResult();
            ++gelesen;
        }
    } catch (const Failure& f) {
        if (std::string(f.what()) != "Ungültige numerische Eingabe")
            std::abort();
    }
    CloseText(InputRecord());
    // Every number takes at least one byte, and a trailing run of blanks one 0.
    if (gelesen > size + 1)
        std::abort();
    return 0;
}
