/*
 * Checks that MapCodeAhead maps in every page of the executable mappings it is named, and maps
 * none for names that match no code. The page counts come from /proc/self/smaps: each executable
 * mapping's size is compared with how much of it is resident, before and after. The first test is
 * skipped where the kernel refuses MADV_POPULATE_READ.
 */
#include "platform/memory/StartupCode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace platform::memory {
namespace {

// The executable mappings of this process whose path contains `name`: their
// size and how much of it is mapped, in kB.
struct TCodeMapping {
    long sizeKb = 0;
    long residentKb = 0;
};

std::vector<TCodeMapping> CodeMappings(const std::string& name)
{
    std::vector<TCodeMapping> found;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    // A smaps header line starts with "start-end perms"; the field lines after it describe that
    // mapping, so this flag records whether they follow a header that matched.
    bool inNamed = false;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) == 3) {
            const auto path = line.find('/');
            // The name is looked for only from the first '/' on, so it can match only the path;
            // perms[2] is the execute flag.
            inNamed = perms[2] == 'x' && path != std::string::npos && line.find(name, path) != std::string::npos;
            if (inNamed)
                found.push_back({});
            continue;
        }
        long kb = 0;
        // found.back() exists here, because inNamed is only true after an entry has been pushed.
        if (inNamed && std::sscanf(line.c_str(), "Size: %ld kB", &kb) == 1)
            found.back().sizeKb = kb;
        else if (inNamed && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1)
            found.back().residentKb = kb;
    }
    return found;
}

// Whether this kernel maps pages ahead on request (Linux 5.14 on).
bool KernelMapsAhead()
{
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return false;
    // Probes on an anonymous page of its own, so an older kernel skips the test rather than
    // failing it.
    const bool can = madvise(page, 4096, 22 /* MADV_POPULATE_READ */) == 0;
    munmap(page, 4096);
    return can;
}

long ResidentKb(const std::vector<TCodeMapping>& mappings)
{
    long kb = 0;
    for (const TCodeMapping& m : mappings)
        kb += m.residentKb;
    return kb;
}

TEST(StartupCode, EveryPageOfTheNamedCodeIsMappedAhead)
{
    // This test program's own code and the C++ library's, of which a test
    // run has touched only a part.
    const std::string self = OwnExecutable();
    ASSERT_FALSE(self.empty());
    const std::vector<TCodeMapping> before = CodeMappings("libstdc++");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(CodeMappings(self).empty());

    if (!KernelMapsAhead())
        GTEST_SKIP() << "this kernel cannot map pages ahead (before Linux 5.14)";
    const std::shared_future<int> done = MapCodeAhead({self, "libstdc++"});
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Each matched mapping counts once: the library's, then the program's own.
    EXPECT_EQ(done.get(), static_cast<int>(before.size() + CodeMappings(self).size()));

    const std::vector<TCodeMapping> after = CodeMappings("libstdc++");
    // Resident equal to size means every page of the mapping is mapped in.
    for (const std::vector<TCodeMapping>& mappings : {after, CodeMappings(self)}) {
        for (const TCodeMapping& m : mappings)
            EXPECT_EQ(m.residentKb, m.sizeKb);
    }
    EXPECT_GT(ResidentKb(after), ResidentKb(before)) << "the library's code was whole before";
}

TEST(StartupCode, NamesThatMatchNoCodeMapNothing)
{
    // The empty name is included because MapNamedCode ignores empty names, which would otherwise
    // match every path.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, {""}, {"no-such-library-of-kelvo.so"}}) {
        const std::shared_future<int> done = MapCodeAhead(names);
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(done.get(), 0);
    }
}

}  // namespace
}  // namespace platform::memory
