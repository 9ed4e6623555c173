#include "basis/parallel.h"

#include "basis/gleitkomma.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <version>

namespace {

#ifdef __cpp_lib_jthread
using Faden = std::jthread;
#else
// emscripten's libc++ has no jthread: a thread that is joined when it goes.
class Faden {
public:
    template <typename Arbeit>
    explicit Faden(Arbeit&& arbeit) : thread_(std::forward<Arbeit>(arbeit))
    {
    }
    Faden(Faden&&) noexcept = default;
    Faden& operator=(Faden&&) = delete;
    ~Faden()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};
#endif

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
                threads_.emplace_back([this] { warten(); });
        } catch (const std::exception&) {
        }
    }

    ~Pool()
    {
        {
            const std::lock_guard lock(mutex_);
            ende_ = true;
        }
        neu_.notify_all();
    }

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
    std::vector<Faden> threads_;
};

Pool& pool()
{
    static Pool instanz(std::max(1u, std::thread::hardware_concurrency()) - 1);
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
