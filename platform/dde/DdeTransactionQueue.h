#pragma once
// Serves DDE transactions one at a time, in the order they arrived. A
// transaction that arrives while a handler runs waits until that handler has
// returned, also when the handler lets pending events run meanwhile; none is
// ever run inside another. While the queue is held (a long operation of the
// program that lets events run), arrivals wait as well.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace platform::dde {

class DdeServerConv;

struct DdeTransaction {
    enum class Kind { Execute, Request, Poke };
    Kind kind = Kind::Execute;
    DdeServerConv* conv = nullptr;
    std::string item;
    std::string text;
    // Called with the outcome once handled (request: ok and the data; poke: ok).
    std::function<void(bool ok, const std::string& data)> done;
};

class DdeTransactionQueue {
public:
    // `scheduleRun` arranges for Run() to be called soon from the event loop.
    explicit DdeTransactionQueue(std::function<void()> scheduleRun);

    void Submit(DdeTransaction transaction);
    // Runs waiting transactions until none is left, unless a handler is
    // already running or the queue is held.
    void Run();

    void Hold();
    void Release();

    std::size_t Pending() const { return waiting_.size(); }
    bool HandlerRunning() const { return running_; }
    bool Held() const { return holds_ > 0; }
    // Drops the waiting transactions of a conversation that goes away.
    void Forget(const DdeServerConv* conv);

private:
    std::function<void()> scheduleRun_;
    std::deque<DdeTransaction> waiting_;
    bool running_ = false;
    int holds_ = 0;
};

}  // namespace platform::dde
