#include "basis/parallel.h"

#include "basis/gleitkomma.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <vector>

#if __has_include(<malloc.h>)
#include <malloc.h>  // mallopt, glibc's heap arenas
#endif

namespace {

// The pieces and the solves keep their data on the heap; the default of eight
// megabytes a thread would take a limited address space from the run.
constexpr std::size_t kStapelgroesse = std::size_t{1} << 20;

// glibc gives every thread that allocates a heap arena of its own, each a
// reservation of 64 MB; under an address-space limit all threads share the
// main one. Done once, before the first thread of the process is started here.
void heapregelsetzen()
{
#if defined(M_ARENA_MAX)
    static const bool gesetzt = [] {
        rlimit adressraum{};
        if (::getrlimit(RLIMIT_AS, &adressraum) == 0 && adressraum.rlim_cur != RLIM_INFINITY)
            ::mallopt(M_ARENA_MAX, 1);
        return true;
    }();
    (void)gesetzt;
#endif
}

void* fadenbeginn(void* arbeit)
{
    const std::unique_ptr<std::function<void()>> eigen(static_cast<std::function<void()>*>(arbeit));
    (*eigen)();
    return nullptr;
}

// A thread with the small stack, running arbeit; the system's refusal is a
// std::system_error as with std::thread.
pthread_t fadenstarten(std::function<void()> arbeit)
{
    heapregelsetzen();
    pthread_attr_t attribute;
    if (const int fehler = ::pthread_attr_init(&attribute); fehler != 0)
        throw std::system_error(fehler, std::system_category());
    ::pthread_attr_setstacksize(&attribute, kStapelgroesse);
    auto eigen = std::make_unique<std::function<void()>>(std::move(arbeit));
    pthread_t faden{};
    const int fehler = ::pthread_create(&faden, &attribute, fadenbeginn, eigen.get());
    ::pthread_attr_destroy(&attribute);
    if (fehler != 0)
        throw std::system_error(fehler, std::system_category());
    eigen.release();  // fadenbeginn owns it now
    return faden;
}

unsigned poolfaeden() { return std::max(1u, std::thread::hardware_concurrency()) - 1; }

std::atomic<bool> poolgestartet{false};

// One job at a time: its pieces are taken by index from a shared counter by
// the calling thread and the pool's threads alike.
struct Auftrag {
    const std::function<void(std::int32_t)>* arbeit = nullptr;
    std::int32_t anzahl = 0;
    std::atomic<std::int32_t> naechstes{0};
    std::atomic<std::int32_t> ersterFehler{0};
    std::vector<std::exception_ptr> fehler;
};

thread_local bool imAuftrag = false;

void abarbeiten(Auftrag& auftrag)
{
    imAuftrag = true;
    for (;;) {
        const std::int32_t i = auftrag.naechstes.fetch_add(1);
        // Pieces behind a failure are never needed.
        if (i >= auftrag.anzahl || i > auftrag.ersterFehler.load())
            break;
        try {
            (*auftrag.arbeit)(i);
            // The rule's end below would clear it unseen.
            SurfacePendingFault();
        } catch (...) {
            auftrag.fehler[i] = std::current_exception();
            std::int32_t bisher = auftrag.ersterFehler.load();
            while (i < bisher && !auftrag.ersterFehler.compare_exchange_weak(bisher, i)) {
            }
        }
    }
    imAuftrag = false;
}

class Pool {
public:
    explicit Pool(unsigned threads)
    {
        // Under a process limit the system may refuse threads; the work then
        // goes to those that started, or to the calling thread alone.
        try {
            threads_.reserve(threads);
            for (unsigned t = 0; t < threads; ++t)
                threads_.push_back(fadenstarten([this] { warten(); }));
        } catch (const std::exception&) {
        }
        poolgestartet = true;
    }

    ~Pool()
    {
        {
            const std::lock_guard lock(mutex_);
            ende_ = true;
        }
        neu_.notify_all();
        for (const pthread_t faden : threads_)
            ::pthread_join(faden, nullptr);
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::size_t groesse() const { return threads_.size(); }

    void ausfuehren(Auftrag& auftrag)
    {
        if (belegt_.exchange(true)) {
            std::fputs("parallelfuer: ein zweiter Aufrufer, während ein Auftrag läuft\n", stderr);
            std::abort();
        }
        {
            const std::lock_guard lock(mutex_);
            auftrag_ = &auftrag;
            ++generation_;
            aktiv_ = threads_.size();
        }
        neu_.notify_all();
        {
            const FloatingPointRule regel;
            abarbeiten(auftrag);
        }
        std::unique_lock lock(mutex_);
        fertig_.wait(lock, [this] { return aktiv_ == 0; });
        auftrag_ = nullptr;
        belegt_ = false;
    }

private:
    void warten()
    {
        std::uint64_t gesehen = 0;
        for (;;) {
            Auftrag* auftrag = nullptr;
            {
                std::unique_lock lock(mutex_);
                neu_.wait(lock, [&] { return ende_ || generation_ != gesehen; });
                if (ende_)
                    return;
                gesehen = generation_;
                auftrag = auftrag_;
            }
            {
                const FloatingPointRule regel;
                abarbeiten(*auftrag);
            }
            const std::lock_guard lock(mutex_);
            if (--aktiv_ == 0)
                fertig_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable neu_;
    std::condition_variable fertig_;
    Auftrag* auftrag_ = nullptr;
    std::uint64_t generation_ = 0;
    std::size_t aktiv_ = 0;
    bool ende_ = false;
    std::atomic<bool> belegt_{false};
    std::vector<pthread_t> threads_;
};

Pool& pool()
{
    static Pool instanz(poolfaeden());
    return instanz;
}

}  // namespace

void parallelfuer(std::int32_t anzahl, std::int32_t mindestanzahl, const std::function<void(std::int32_t)>& arbeit)
{
    if (anzahl < mindestanzahl || imAuftrag || pool().groesse() == 0) {
        for (std::int32_t i = 0; i < anzahl; ++i) {
            arbeit(i);
            SurfacePendingFault();
        }
        return;
    }
    Auftrag auftrag;
    auftrag.arbeit = &arbeit;
    auftrag.anzahl = anzahl;
    auftrag.ersterFehler = anzahl;
    auftrag.fehler.resize(static_cast<std::size_t>(anzahl));
    pool().ausfuehren(auftrag);
    if (auftrag.ersterFehler.load() < anzahl)
        std::rethrow_exception(auftrag.fehler[auftrag.ersterFehler.load()]);
}

void HintergrundStarten(std::function<void()> arbeit) { ::pthread_detach(fadenstarten(std::move(arbeit))); }

std::uint64_t Fadenreserve() { return kStapelgroesse; }

std::uint64_t Poolreserve() { return poolgestartet ? 0 : std::uint64_t{poolfaeden()} * kStapelgroesse; }
