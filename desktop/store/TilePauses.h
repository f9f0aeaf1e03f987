#pragma once
// The pauses of tile creation: letting pending events run between steps and
// the one-second waits before and after the naming question. Requests from
// outside (DDE) that arrive during a pause must wait until the creation is
// done: the owner of the request server installs `holdRequests`, whose
// object holds the requests for as long as it lives, and `requestsHeld`,
// which tells whether any hold is in force. Tests replace `wait` so that
// they do not spend seconds.

#include <functional>
#include <memory>

struct TTilePauses {
    std::function<void()> processMessages;                // lets pending events run
    std::function<void(int milliseconds)> wait;           // waits, letting events run
    std::function<std::shared_ptr<void>()> holdRequests;  // none: nothing is held
    std::function<bool()> requestsHeld;                   // none: never held
};

// The pauses of a new context (TDesktop::Pauses): Qt's event processing, a
// real wait that keeps processing events, and no hold.
TTilePauses DefaultTilePauses();

// Holds outside requests for its lifetime (nested holds are harmless).
class TTileRequestHold {
public:
    explicit TTileRequestHold(const TTilePauses& pauses);
    TTileRequestHold(const TTileRequestHold&) = delete;
    TTileRequestHold& operator=(const TTileRequestHold&) = delete;

private:
    std::shared_ptr<void> hold_;
};
