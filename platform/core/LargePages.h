#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Memory for buffers that run to many megabytes (the rows of a whole logbook). A block of at
// least kLargeBlock bytes is mapped on its own and, where the system offers it (transparent
// huge pages on request), asked for in huge pages: its first touch then costs one page fault
// per 2 MB instead of one per 4 KB, which for a fresh list of a million rows is a good part of
// its time. Smaller blocks come from the heap as usual.
namespace LargePages {
constexpr std::size_t kLargeBlock = std::size_t(2) << 20;
// Throws std::bad_alloc when there is no memory.
void *Allocate(std::size_t bytes);
// `bytes` as given to Allocate.
void Free(void *block, std::size_t bytes) noexcept;
// Lets the heap keep what is freed for the next allocations, as the C library does on its own
// once a large block was freed: a logbook is opened anew for every search, and a heap that
// gives its top back at each close takes fresh, zeroed pages again at the next open. Called
// once at start, before any other thread runs.
void KeepFreedHeap();

struct Deleter {
    std::size_t bytes = 0;
    void operator()(char *block) const noexcept { Free(block, bytes); }
};
}

// A block of bytes left uninitialised, freed when it goes.
using LargeBlock = std::unique_ptr<char[], LargePages::Deleter>;
inline LargeBlock MakeLargeBlock(std::size_t bytes)
{
    return LargeBlock(static_cast<char *>(LargePages::Allocate(bytes)), LargePages::Deleter{bytes});
}

template <class T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() noexcept = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U> &) noexcept {}
    T *allocate(std::size_t n) { return static_cast<T *>(LargePages::Allocate(n * sizeof(T))); }
    void deallocate(T *block, std::size_t n) noexcept { LargePages::Free(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargePageAllocator<U> &) const noexcept { return true; }
};

// A vector that may grow to many megabytes.
template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;
