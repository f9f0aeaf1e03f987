#include "platform/memory/StartupHeap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

#include <fcntl.h>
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

// The size of a transparent huge page on the processors the program runs on.
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Touches the page at `at` through this thread's own mapping, so that a
// hypervisor that maps each page at its first touch maps it now. The load is
// made by the processor alone, out of sight of the compiler (the start-up may
// be writing into the page at the same moment, which a load in C++ would make
// a data race); where there is no such instruction here, nothing is touched.
inline void TouchPage(std::uintptr_t at)
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned char value;
    asm volatile("movb (%1), %0" : "=q"(value) : "r"(at) : "memory");
#elif defined(__aarch64__)
    unsigned int value;
    asm volatile("ldrb %w0, [%1]" : "=r"(value) : "r"(at) : "memory");
#else
    static_cast<void>(at);
#endif
}

// Fills the pages from `start` to `end` in and then touches each of size
// `page` (none when it is 0), the last page first: the start-up allocates
// from the first one on, so the two meet late if at all. Only loads, whose
// values are thrown away, so what the start-up writes into the pages
// meanwhile is left as it is (and the kernel fills in only pages not present
// yet). Whether they were filled in.
bool MakePagesReady(std::uintptr_t start, std::uintptr_t end, std::uintptr_t page)
{
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0)
        return false;
    for (std::uintptr_t at = end; page != 0 && at > start;) {
        at -= page;
        TouchPage(at);
    }
    return true;
}

// Whether the kernel gives transparent huge pages to a range that asks for
// them ("always" or "madvise"; with "never" it takes the request and gives none).
bool HugePagesOnRequest()
{
    const int file = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char text[128] = {};
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    return got > 0 && (std::strstr(text, "[always]") || std::strstr(text, "[madvise]"));
}

// Asks for huge pages for the whole huge pages from `start` to `end`;
// whether the kernel took the request.
bool AskForHugePages(std::uintptr_t start, std::uintptr_t end)
{
    if (!HugePagesOnRequest())
        return false;
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    return last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
}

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
    std::free(block);
    heap.Claimed = bytes;
    std::promise<bool> ready;
    heap.Populated = ready.get_future().share();
    if (end <= start) {
        ready.set_value(false);
        return heap;
    }
    // Where the kernel gives huge pages to a range that asks for them, the
    // claim's whole huge pages ask: each is filled in with one fault instead
    // of 512 and is then mapped whole, so the thread is done within a few
    // milliseconds instead of some 25, and has no pages to read after (under
    // a hypervisor, reading each page of huge ones took 30 ms, and the
    // start-up's own first writes to them cost nothing without it); while
    // the thread ran, every fault and mapping change of the start-up beside
    // it was slowed (a start-up under a hypervisor got ready some 8 ms sooner
    // with huge pages).
    heap.HugePages = AskForHugePages(start, end);
    const bool huge = heap.HugePages;
    try {
        std::thread([start, end, page, huge, ready = std::move(ready)]() mutable {
            ready.set_value(MakePagesReady(start, end, huge ? 0 : page));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the pages are made ready here.
        std::promise<bool> here;
        heap.Populated = here.get_future().share();
        here.set_value(MakePagesReady(start, end, huge ? 0 : page));
    }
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
