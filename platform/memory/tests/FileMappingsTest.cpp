#include "platform/memory/FileMappings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/memory/StartupCode.h"

namespace platform::memory {
namespace {

// A file mapped by the test shows among the mappings with its path, range and
// rights, is new against the list taken before it, maps ahead, and is gone
// from the list once unmapped; this program's own code is listed executable.
TEST(FileMappings, ListsAFileMappedAndUnmappedWithItsPathRangeAndRights)
{
    char path[] = "/tmp/file-mappings-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    const long page = ::sysconf(_SC_PAGESIZE);
    ASSERT_EQ(::ftruncate(fd, 4 * page), 0);
    const std::vector<TFileMapping> before = FileMappings();

    void* address = ::mmap(nullptr, 4 * page, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(address, MAP_FAILED);
    const std::vector<TFileMapping> during = FileMappings();
    const auto mine = std::find_if(during.begin(), during.end(),
                                   [&](const TFileMapping& m) { return m.path == path; });
    ASSERT_NE(mine, during.end());
    EXPECT_EQ(mine->start, reinterpret_cast<std::uintptr_t>(address));
    EXPECT_EQ(mine->end - mine->start, std::uintptr_t(4 * page));
    EXPECT_TRUE(mine->readable);
    EXPECT_FALSE(mine->executable);
    EXPECT_EQ(std::find(before.begin(), before.end(), *mine), before.end());
    MapAhead(*mine);  // before Linux 5.14 it cannot; either way the pages read as before
    EXPECT_EQ(static_cast<const char*>(address)[page], 0);

    ASSERT_EQ(::munmap(address, 4 * page), 0);
    const std::vector<TFileMapping> after = FileMappings();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const TFileMapping& m) { return m.path == path; }));
    ::close(fd);
    ::unlink(path);

    const std::string self = OwnExecutable();
    EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                            [&](const TFileMapping& m) { return m.path == self && m.executable && m.readable; }));
}

}  // namespace
}  // namespace platform::memory
