#include "platform/core/LargePages.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace LargePages {
namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

constexpr std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

#ifdef Q_OS_LINUX
// Blocks given back are kept mapped for a while, up to kSpareBudget bytes, and handed out
// again: a list filled anew in the same window (or a buffer that grows by steps) then writes
// into pages the system has already given, instead of having every fresh page found, zeroed
// and mapped again. That cost is largest where the system gives no huge pages.
constexpr std::size_t kSpareBudget = std::size_t(256) << 20;

struct Spare {
    char *block;
    std::size_t size;
};

class SpareBlocks {
public:
    // A kept block of exactly `size` bytes, else a larger one cut to it; nullptr when none.
    char *take(std::size_t size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The smallest that serves, of equal ones the one given back last (its pages are the
        // likeliest still in the caches).
        auto best = m_spares.end();
        for (auto it = m_spares.begin(); it != m_spares.end(); ++it)
            if (it->size >= size && (best == m_spares.end() || it->size <= best->size))
                best = it;
        if (best == m_spares.end())
            return nullptr;
        const Spare spare = *best;
        m_spares.erase(best);
        m_bytes -= spare.size;
        if (spare.size > size)
            munmap(spare.block + size, spare.size - size);
        return spare.block;
    }
    // Keeps the block; the oldest kept blocks go where the budget would be exceeded.
    void give(char *block, std::size_t size)
    {
        std::vector<Spare> gone;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (size > kSpareBudget) {
                gone.push_back({block, size});
            } else {
                while (m_bytes + size > kSpareBudget) {
                    gone.push_back(m_spares.front());
                    m_bytes -= m_spares.front().size;
                    m_spares.erase(m_spares.begin());
                }
                m_spares.push_back({block, size});
                m_bytes += size;
            }
        }
        for (const Spare &spare : gone)
            munmap(spare.block, spare.size);
    }

private:
    std::mutex m_mutex;
    std::vector<Spare> m_spares;   // oldest first
    std::size_t m_bytes = 0;
};

SpareBlocks &spares()
{
    // Never destroyed: blocks may still be given back while the program ends.
    static SpareBlocks *const blocks = new SpareBlocks;
    return *blocks;
}
#endif
}

void *Allocate(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlock && bytes <= std::size_t(-1) / 2) {
        const std::size_t size = roundedUp(bytes);
        if (char *kept = spares().take(size))
            return kept;
        // Mapped with a huge page's room to spare, then trimmed to a block that starts and
        // ends on huge-page boundaries, so every part of it can be a huge page.
        void *mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        char *const start = static_cast<char *>(mapped);
        char *const block = reinterpret_cast<char *>(
            (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1));
        if (block > start)
            munmap(start, std::size_t(block - start));
        if (const std::size_t tail = std::size_t(start + size + kHugePage - (block + size)); tail > 0)
            munmap(block + size, tail);
        madvise(block, size, MADV_HUGEPAGE);   // a hint: without huge pages the block still serves
        return block;
    }
#endif
    return ::operator new(bytes);
}

void Free(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlock && bytes <= std::size_t(-1) / 2) {
        spares().give(static_cast<char *>(block), roundedUp(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

void KeepFreedHeap()
{
#ifdef __GLIBC__
    // The values glibc settles on by itself after the first large free (blocks below 32 MB
    // from the heap, up to twice that kept at its top), set from the start.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}
