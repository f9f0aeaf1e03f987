#pragma once
// The heap a program's start-up takes, claimed in one step.
//
// Every page a process touches for the first time costs a page fault; on a
// virtual machine that is several microseconds a page, and a start-up that
// builds a window of a few megabytes and its views' first data touches
// thousands of pages one by one. `ClaimStartupHeap` grows the main heap by
// `bytes` at once, so that the start-up's allocations (the window's backing
// store among them) land on its pages, and has them made ready on a thread
// of its own while the start-up goes on: the kernel fills them in all in one
// call, and the thread then reads one byte of each, because under a
// hypervisor that keeps shadow page tables a page the kernel filled in still
// costs several microseconds when the program first touches it (filling a
// window's backing store of a thousand pages took some 20 ms).
//
// Where the kernel offers transparent huge pages to a range that asks for
// them, the claim asks: a huge page is filled in with one fault instead of
// 512 and mapped whole, so the thread is done within a few milliseconds.

#include <cstddef>
#include <future>

namespace platform::memory {

// What the heap is left with.
struct TStartupHeap {
    // The bytes the heap holds for the start-up.
    std::size_t Claimed = 0;
    // Ready once the pages are made ready; whether the kernel filled them in
    // (it cannot before Linux 5.14: the heap is grown all the same and its
    // pages come on first use). Not valid when nothing was claimed.
    std::shared_future<bool> Populated;
    // Whether the claim's whole huge pages asked for transparent huge pages
    // and the kernel took the request.
    bool HugePages = false;
};

// Blocks smaller than this come from the heap rather than from a mapping of
// their own, so that a window's backing store reuses the claimed pages; the
// heap keeps up to twice this much free memory at its top before it gives
// memory back to the system. Fixed, as the allocator would move them to after
// the first such block was freed.
constexpr std::size_t kLargeBlock = std::size_t(16) << 20;

// Grows the main heap by `bytes` (under `kLargeBlock`) and has its pages made
// ready meanwhile (on the calling thread when no thread can be started).
// Called from the main thread before the start-up allocates. Does nothing
// under the address sanitizer, whose allocator is its own.
TStartupHeap ClaimStartupHeap(std::size_t bytes);

// The heap grows by at least this much at a time and keeps this much free
// memory at its top when it gives memory back to the system.
constexpr std::size_t kHeapGrowth = std::size_t(256) << 20;
// Blocks from this size on take a mapping of their own.
constexpr std::size_t kMappedBlock = std::size_t(64) << 20;

// Keeps the heap of a program that fills long lists: a fill of a hundred
// thousand rows allocates and frees millions of small blocks (a few hundred
// megabytes). By default the heap grows in steps of 128 KB and gives its
// free top back after each fill, so the next fill touches every page anew,
// one page fault each, and the time per row grows with the list. With this
// the heap grows in steps of `kHeapGrowth` (address space; a page costs
// memory only once touched), keeps that much of its free top for the next
// fill, and the rows' tables up to `kMappedBlock` come from it too. Called
// from the main thread before the first fill; does nothing under the address
// sanitizer. Returns whether the allocator took the settings.
bool KeepHeapForLargeLists();

}  // namespace platform::memory
