#pragma once
// Servers of this process that a client of the same thread keeps serving
// while it waits for them. A client and a server on one thread would
// otherwise wait for each other; with this, a conversation with a server of
// the same program works as a same-thread conversation did on the original
// platform (a test's fake service, for instance). Only the thread that
// registered a server ever serves it here.

#include <chrono>
#include <vector>

#include <poll.h>

namespace platform::dde {

class InProcessServer {
public:
    virtual ~InProcessServer() = default;
    // Adds the descriptors the server waits on.
    virtual void CollectFds(std::vector<pollfd>& fds) = 0;
    // Serves those of `fds` that are ready, then the transactions waiting.
    virtual void ServeReady(const std::vector<pollfd>& fds) = 0;
};

// Registers a server for the calling thread; it unregisters before it goes.
void RegisterInProcessServer(InProcessServer* server);
void UnregisterInProcessServer(InProcessServer* server);

// Waits up to `timeoutMs` for `events` on `fd` while serving the calling
// thread's in-process servers; poll()'s result for `fd` (0 on time-out).
int PollServingInProcess(int fd, short events, int timeoutMs);

}  // namespace platform::dde
