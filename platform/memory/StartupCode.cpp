#include "platform/memory/StartupCode.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

#include <limits.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace platform::memory {

namespace {

// Maps the pages of the executable mappings named; how many mappings it mapped.
int MapNamedCode(const std::vector<std::string>& names)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int mapped = 0;
    while (std::getline(maps, line)) {
        // "start-end perms offset dev inode path"
        unsigned long start = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3 || perms[2] != 'x')
            continue;
        const auto path = line.find('/');
        if (path == std::string::npos)
            continue;
        bool named = false;
        for (const std::string& name : names)
            named = named || (!name.empty() && line.find(name, path) != std::string::npos);
        if (named && end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ) == 0)
            ++mapped;
    }
    return mapped;
}

}  // namespace

std::shared_future<int> MapCodeAhead(std::vector<std::string> names)
{
    std::promise<int> done;
    std::shared_future<int> result = done.get_future().share();
    try {
        std::thread([names = std::move(names), done = std::move(done)]() mutable {
            done.set_value(MapNamedCode(names));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the code is mapped as it runs.
        std::promise<int> none;
        result = none.get_future().share();
        none.set_value(0);
    }
    return result;
}

std::string OwnExecutable()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace platform::memory
