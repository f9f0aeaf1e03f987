#include "platform/memory/StartupHeap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace platform::memory {
namespace {

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Whether the kernel gives transparent huge pages to a range that asks for them.
bool HugePagesOnRequest()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(setting, line);
    return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
}

bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

TEST(StartupHeap, ABlockTakenAfterTheClaimUsesItsPagesWithoutFaults)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer's allocator has no heap to claim";
    constexpr std::size_t kClaim = std::size_t(12) << 20;
    const TStartupHeap heap = ClaimStartupHeap(kClaim);
    ASSERT_EQ(heap.Claimed, kClaim);
    // Where the kernel gives huge pages on request, the claim asks for them.
    EXPECT_EQ(heap.HugePages, HugePagesOnRequest());
    // The heap keeps the claim as free memory rather than giving it back.
    EXPECT_GE(mallinfo2().fordblks, kClaim);
    // A thread of its own makes the pages ready, and is done with them soon.
    ASSERT_TRUE(heap.Populated.valid());
    ASSERT_EQ(heap.Populated.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    if (!heap.Populated.get())
        GTEST_SKIP() << "this kernel cannot fill pages in ahead (before Linux 5.14)";

    // A window's backing store of 1436 x 730 pixels: from the heap, not a
    // mapping of its own, and written without a fault on each of its pages
    // (about a thousand without the claim).
    constexpr std::size_t kBackingStore = std::size_t(1436) * 730 * 4;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    const long faultsBefore = MinorFaults();
    auto* pixels = static_cast<unsigned char*>(std::malloc(kBackingStore));
    ASSERT_NE(pixels, nullptr);
    std::memset(pixels, 0xff, kBackingStore);
    const long faults = MinorFaults() - faultsBefore;
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    std::free(pixels);
    EXPECT_LT(faults, 64) << "pages touched one by one: " << faults;
}

TEST(StartupHeap, NothingIsClaimedOfNoBytesOrOfABlockTooLargeForTheHeap)
{
    for (const std::size_t bytes : {std::size_t(0), kLargeBlock, kLargeBlock + 1}) {
        SCOPED_TRACE(bytes);
        const TStartupHeap heap = ClaimStartupHeap(bytes);
        EXPECT_EQ(heap.Claimed, 0u);
        EXPECT_FALSE(heap.Populated.valid());
    }
}

TEST(StartupHeap, TheHeapKeptForLargeListsGrowsInLargeSteps)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer's allocator keeps its own heap";
    ASSERT_TRUE(KeepHeapForLargeLists());
    // Blocks of 4 KB until the heap grows: it grows by a whole step at once,
    // not by the default 128 KB a time that a long fill would pay for again and again.
    constexpr size_t kBlock = 4096;
    const size_t start = mallinfo2().arena;
    std::vector<void*> blocks;
    blocks.reserve(2 * kHeapGrowth / kBlock);
    while (mallinfo2().arena == start && blocks.size() < 2 * kHeapGrowth / kBlock)
        blocks.push_back(std::malloc(kBlock));
    const size_t grown = mallinfo2().arena - start;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    EXPECT_GE(grown, kHeapGrowth);
}

}  // namespace
}  // namespace platform::memory
