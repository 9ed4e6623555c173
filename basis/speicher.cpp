/*
 * Starts from the largest 64-bit value and lowers it with each limit that can be read, so a
 * missing file, a failed read or an unlimited setting leaves the result as it was. The sources are
 * files under /proc and /sys and getrlimit; an Emscripten build asks its heap instead.
 */
#include "basis/speicher.h"

#include "basis/parallel.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <malloc.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

std::uint64_t FreierSpeicher()
{
#ifdef __EMSCRIPTEN__
    // WebAssembly: the heap grows up to its fixed bound, and what it holds
    // unused counts too.
    return emscripten_get_heap_max() - emscripten_get_heap_size() + static_cast<std::uint64_t>(mallinfo().fordblks);
#else
    std::uint64_t frei = std::numeric_limits<std::uint64_t>::max();
    std::ifstream meminfo("/proc/meminfo");
    for (std::string name; meminfo >> name;) {
        std::uint64_t kilobytes = 0;
        if (name == "MemAvailable:" && meminfo >> kilobytes) {
            frei = kilobytes * 1024;
            break;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    std::ifstream gruppe("/proc/self/cgroup");
    std::string zeile;
    // Only a first line in the form of cgroup v2 counts: from "0::/a/b" substr(3) keeps "/a/b",
    // which gives the folder /sys/fs/cgroup/a/b.
    if (std::getline(gruppe, zeile) && zeile.rfind("0::", 0) == 0) {
        const std::string ordner = "/sys/fs/cgroup" + zeile.substr(3);
        std::ifstream hoechstens(ordner + "/memory.max");
        std::ifstream belegt(ordner + "/memory.current");
        std::uint64_t grenze = 0;
        std::uint64_t schon = 0;
        if (hoechstens >> grenze && belegt >> schon)  // "max" stands for no limit
            frei = std::min(frei, grenze > schon ? grenze - schon : 0);
    }
    rlimit adressraum{};
    std::ifstream statm("/proc/self/statm");
    std::uint64_t seiten = 0;
    if (::getrlimit(RLIMIT_AS, &adressraum) == 0 && adressraum.rlim_cur != RLIM_INFINITY && statm >> seiten) {
        // The first field of statm is the total size in pages: 1000 pages of 4096 bytes count as
        // 4096000 bytes taken.
        const std::uint64_t schon = seiten * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + Poolreserve();
        frei = std::min(frei, adressraum.rlim_cur > schon ? adressraum.rlim_cur - schon : 0);
    }
    return frei;
#endif
}
