#pragma once
// The files mapped into this process, as the kernel lists them
// (/proc/self/maps), and their pages mapped ahead of their first use.
//
// A library's pages are in the file cache once read, but the process maps
// them one fault at a time as its code first runs or its data is first read
// (a few microseconds each on a virtual machine). `MapAhead` has the kernel
// map a whole mapping's pages in one call, on whichever thread can spare it.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::memory {

struct TFileMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
    bool executable = false;
    std::string path;

    bool operator==(const TFileMapping&) const = default;
};

// The mappings of files in this process, in address order (none where the
// list cannot be read).
std::vector<TFileMapping> FileMappings();

// Maps every page of `mapping` now (MADV_POPULATE_READ); false where the
// kernel cannot (before Linux 5.14) or the mapping is gone. Only maps pages:
// what runs meanwhile is not disturbed.
bool MapAhead(const TFileMapping& mapping);

}  // namespace platform::memory
