// Loaded with LD_PRELOAD into a program under test: every write to a file
// named QUARVELIN_VOLLPLATTE (its last part, in any folder) fails with ENOSPC,
// as on a full disk. A report must be a regular file, so a device that is
// always full cannot stand in for one.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

bool voll(int handle)
{
    const char* name = std::getenv("QUARVELIN_VOLLPLATTE");
    if (name == nullptr)
        return false;
    char pfad[PATH_MAX];
    const std::string verweis = "/proc/self/fd/" + std::to_string(handle);
    const ssize_t laenge = ::readlink(verweis.c_str(), pfad, sizeof pfad - 1);
    if (laenge <= 0)
        return false;
    const std::string ziel(pfad, static_cast<std::size_t>(laenge));
    const std::string ende = std::string("/") + name;
    return ziel.size() >= ende.size() && ziel.compare(ziel.size() - ende.size(), ende.size(), ende) == 0;
}

}  // namespace

extern "C" ssize_t write(int handle, const void* daten, size_t anzahl)
{
    using Original = ssize_t (*)(int, const void*, size_t);
    static const auto original = reinterpret_cast<Original>(::dlsym(RTLD_NEXT, "write"));
    if (voll(handle)) {
        errno = ENOSPC;
        return -1;
    }
    return original(handle, daten, anzahl);
}
