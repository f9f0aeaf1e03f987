#pragma once
// Large files for tests of readers that must refuse them unread.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace kelvo::test {

// A file of `size` bytes that starts with `start` and holds no data blocks
// beyond it (a sparse file: gigabytes cost no disk).
inline void WriteSparseFile(const std::filesystem::path& file, const std::string& start, std::uint64_t size)
{
    WriteFile(file, start);
    std::filesystem::resize_file(file, size);  // the rest reads as zeros and takes no blocks
}

}  // namespace kelvo::test
