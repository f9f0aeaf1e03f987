#include "platform/memory/StartupHeap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform::memory {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

}  // namespace

TStartupHeap ClaimStartupHeap(std::size_t bytes)
{
    TStartupHeap heap;
    if (kOwnAllocator || bytes == 0 || bytes >= kLargeBlock)
        return heap;
    // Large blocks from the heap, and the heap's free top kept rather than
    // returned at the next free.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) != 1
        || mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargeBlock)) != 1)
        return heap;
    // One block as large as the claim, taken from the heap's top and given
    // back to it: the heap has grown by it and keeps it for what comes next.
    void* block = std::malloc(bytes);
    if (!block)
        return heap;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > start)
        heap.Populated = madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
    std::free(block);
    heap.Claimed = bytes;
    return heap;
}

bool KeepHeapForLargeLists()
{
    if (kOwnAllocator)
        return false;
    return mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowth)) == 1
           && mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlock)) == 1
           && mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapGrowth)) == 1;
}

}  // namespace platform::memory
