#include "platform/LargePages.h"

#include <QtGlobal>

#include <cstdint>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace LargePages {
namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

constexpr std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}

void *Allocate(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlock && bytes <= std::size_t(-1) / 2) {
        // Mapped with a huge page's room to spare, then trimmed to a block that starts and
        // ends on huge-page boundaries, so every part of it can be a huge page.
        const std::size_t size = roundedUp(bytes);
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
        munmap(block, roundedUp(bytes));
        return;
    }
#endif
    ::operator delete(block);
}
}
