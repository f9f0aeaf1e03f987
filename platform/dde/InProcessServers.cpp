/*
 * Keeps a process-wide registry, guarded by a mutex, of servers and the threads that registered
 * them. It also provides a poll that waits on a client's descriptor together with every server of
 * the calling thread. The registry is copied before polling, so servers are served without the
 * lock held.
 */
#include "platform/dde/InProcessServers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform::dde {
namespace {

constexpr long long kRecheckMs = 50;

struct Entry {
    InProcessServer* server;
    std::thread::id thread;
};

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& Registry()
{
    static std::vector<Entry> entries;
    return entries;
}

std::vector<InProcessServer*> ServersOfThisThread()
{
    std::lock_guard lock(RegistryMutex());
    std::vector<InProcessServer*> servers;
    for (const auto& e : Registry()) {
        if (e.thread == std::this_thread::get_id())
            servers.push_back(e.server);
    }
    return servers;
}

bool StillRegistered(InProcessServer* server)
{
    std::lock_guard lock(RegistryMutex());
    return std::any_of(Registry().begin(), Registry().end(), [&](const Entry& e) { return e.server == server; });
}

}  // namespace

void RegisterInProcessServer(InProcessServer* server)
{
    std::lock_guard lock(RegistryMutex());
    Registry().push_back({server, std::this_thread::get_id()});
}

void UnregisterInProcessServer(InProcessServer* server)
{
    std::lock_guard lock(RegistryMutex());
    std::erase_if(Registry(), [&](const Entry& e) { return e.server == server; });
}

int PollServingInProcess(int fd, short events, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto servers = ServersOfThisThread();
        // The caller's descriptor sits at index 0, and firsts records where each server's
        // descriptors begin.
        std::vector<pollfd> fds{{fd, events, 0}};
        std::vector<std::size_t> firsts;
        for (InProcessServer* server : servers) {
            firsts.push_back(fds.size());
            server->CollectFds(fds);
        }
        // The servers' state changes with time too (a newcomer's grace
        // ends), so they are asked again at least every kRecheckMs.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        const int rc = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(left, 0, kRecheckMs)));
        if (rc < 0 && errno == EINTR)
            continue;
        // A quiet slice before the deadline loops back: for example, 120 ms polls about 50, 50 and
        // 20 ms, then returns 0. A timeoutMs of 0 or less polls once without waiting.
        if (rc == 0 && left > kRecheckMs)
            continue;
        if (rc <= 0)
            return rc;
        // Readiness of the caller's descriptor comes before serving, and the result is 1 however
        // many server descriptors are also ready.
        if (fds[0].revents != 0)
            return 1;
        for (std::size_t i = 0; i < servers.size(); ++i) {
            const std::size_t end = i + 1 < servers.size() ? firsts[i + 1] : fds.size();
            std::vector<pollfd> own(fds.begin() + static_cast<long>(firsts[i]), fds.begin() + static_cast<long>(end));
            // A server served earlier in this loop may have unregistered this one, so it is served
            // only while it is still registered.
            if (StillRegistered(servers[i]))
                servers[i]->ServeReady(own);
        }
    }
}

}  // namespace platform::dde
