#include "platform/memory/StartupCode.h"

#include <system_error>
#include <thread>

#include <limits.h>
#include <unistd.h>

#include "platform/memory/FileMappings.h"

namespace platform::memory {

namespace {

// Maps the pages of the executable mappings named; how many mappings it mapped.
int MapNamedCode(const std::vector<std::string>& names)
{
    int mapped = 0;
    for (const TFileMapping& mapping : FileMappings()) {
        bool named = false;
        for (const std::string& name : names)
            named = named || (!name.empty() && mapping.path.find(name) != std::string::npos);
        if (named && mapping.executable && MapAhead(mapping))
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
