#include "platform/memory/FileMappings.h"

#include <cstdio>
#include <fstream>

#include <sys/mman.h>

// madvise's MADV_POPULATE_READ (Linux 5.14), which older C headers lack.
#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace platform::memory {

std::vector<TFileMapping> FileMappings()
{
    std::vector<TFileMapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // "start-end perms offset dev inode path": a path makes a file mapping.
        unsigned long start = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3 || end <= start)
            continue;
        const auto path = line.find('/');
        if (path == std::string::npos)
            continue;
        mappings.push_back({start, end, perms[0] == 'r', perms[2] == 'x', line.substr(path)});
    }
    return mappings;
}

bool MapAhead(const TFileMapping& mapping)
{
    return madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_POPULATE_READ) == 0;
}

}  // namespace platform::memory
