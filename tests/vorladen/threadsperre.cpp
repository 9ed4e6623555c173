// Loaded with LD_PRELOAD into a program under test: pthread_create fails with
// EAGAIN, as it does under a process limit. QUARVELIN_THREADSPERRE="n" refuses
// the n-th call only, "n+" the n-th and every later one; calls count from 1.
// Each refused call is noted as a line "n" in the file that
// QUARVELIN_THREADSPERRE_PROTOKOLL names, so a test sees that it happened.

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

std::atomic<long> aufrufe{0};

bool verweigert(long nummer)
{
    const char* regel = std::getenv("QUARVELIN_THREADSPERRE");
    if (regel == nullptr)
        return false;
    char* rest = nullptr;
    const long ab = std::strtol(regel, &rest, 10);
    return nummer == ab || (*rest == '+' && nummer > ab);
}

void notieren(long nummer)
{
    const char* datei = std::getenv("QUARVELIN_THREADSPERRE_PROTOKOLL");
    if (datei == nullptr)
        return;
    const int handle = ::open(datei, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (handle < 0)
        return;
    const std::string zeile = std::to_string(nummer) + "\n";
    (void)!::write(handle, zeile.data(), zeile.size());
    ::close(handle);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept
{
    using Original = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto original = reinterpret_cast<Original>(::dlsym(RTLD_NEXT, "pthread_create"));
    const long nummer = ++aufrufe;
    if (verweigert(nummer)) {
        notieren(nummer);
        return EAGAIN;
    }
    return original(thread, attr, start, arg);
}
