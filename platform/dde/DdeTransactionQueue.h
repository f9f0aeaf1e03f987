#pragma once
// Serves DDE transactions one at a time, in the order they arrived. A
// transaction that arrives while a handler runs waits until that handler has
// returned, also when the handler lets pending events run meanwhile; none is
// ever run inside another. While the queue is held (a long operation of the
// program that lets events run), arrivals wait as well.
//
// One exception: while the program waits for the user at a box (which runs an
// event loop of its own), a new turn begins in which the waiting
// transactions are served again, one at a time, whatever handler or hold the
// box lies in; the turn ends when the box closes. Holds made in the turn hold
// it. Turns nest up to a bound; a wait beyond it, or one that the program
// says must not serve (a wait inside an open store transaction), serves
// nothing until it ends.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // already running or the queue is held in the current turn.
    void Run();

    // Holds the current turn; returns the turn's id, which Release is given back.
    std::size_t Hold();
    void Release(std::size_t turn);

    // The user is waited for (nested waits nest); `serve`: transactions may
    // be served meanwhile.
    void BeginUserWait(bool serve);
    void EndUserWait();
    // How many waits for the user serve transactions at once, at most.
    void SetMaxServingWaits(std::size_t count) { maxServingWaits_ = count; }

    std::size_t Pending() const { return waiting_.size(); }
    // Whether a handler of the current turn runs.
    bool HandlerRunning() const { return turns_.back().running; }
    // Whether the current turn is held (or serves nothing).
    bool Held() const { return turns_.back().holds > 0 || !turns_.back().serving; }
    // Drops the waiting transactions of a conversation that goes away.
    void Forget(const DdeServerConv* conv);

private:
    struct Turn {
        std::size_t id = 0;
        bool running = false;
        int holds = 0;
        bool serving = true;
    };
    bool MayRun() const { return !turns_.back().running && turns_.back().holds == 0 && turns_.back().serving; }

    std::function<void()> scheduleRun_;
    std::deque<DdeTransaction> waiting_;
    // The base turn first, then one per wait for the user, innermost last.
    std::vector<Turn> turns_{Turn{}};
    std::size_t maxServingWaits_ = 8;
    std::size_t nextTurn_ = 1;
    // The turns whose holds outlived them: their holds hold the turn below.
    std::map<std::size_t, std::size_t> handedDown_;
};

}  // namespace platform::dde
