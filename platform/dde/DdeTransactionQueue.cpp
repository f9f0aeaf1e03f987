/*
 * Serializes transactions with a stack of turns: the base turn, then one per nested user wait.
 * Only the innermost turn may run, and only when no handler of it runs, it has no holds and it
 * serves. Submit, Release, BeginUserWait and EndUserWait ask scheduleRun for a later Run whenever
 * the state newly permits work. Run then drains the deque in arrival order.
 */
#include "platform/dde/DdeTransactionQueue.h"

#include <algorithm>
#include <exception>

#include "platform/dde/DdeServerConv.h"

namespace platform::dde {

DdeTransactionQueue::DdeTransactionQueue(std::function<void()> scheduleRun) : scheduleRun_(std::move(scheduleRun)) {}

void DdeTransactionQueue::Submit(DdeTransaction transaction)
{
    // If the turn may not run now, the transaction only waits; the Release or EndUserWait that
    // unblocks the turn schedules the run.
    waiting_.push_back(std::move(transaction));
    if (MayRun())
        scheduleRun_();
}

std::size_t DdeTransactionQueue::Hold()
{
    ++turns_.back().holds;
    // Returns an id rather than an index, because the wait's turn may have ended before the hold
    // is released.
    return turns_.back().id;
}

void DdeTransactionQueue::Release(std::size_t turn)
{
    // A hold that outlived its turn was handed down to the turn below.
    for (auto down = handedDown_.find(turn); down != handedDown_.end(); down = handedDown_.find(turn))
        turn = down->second;
    // Once the chain is followed (for example turn 5 handed down to 3 and 3 to 0), the hold counts
    // against turn 0, and a run is scheduled only when its last hold goes.
    const auto held = std::find_if(turns_.begin(), turns_.end(), [turn](const Turn& t) { return t.id == turn; });
    if (held != turns_.end() && held->holds > 0 && --held->holds == 0 && !waiting_.empty() && MayRun())
        scheduleRun_();
}

void DdeTransactionQueue::BeginUserWait(bool serve)
{
    const auto serving = static_cast<std::size_t>(
        std::count_if(turns_.begin() + 1, turns_.end(), [](const Turn& t) { return t.serving; }));
    // Only turns above the base are counted. With a bound of 8 and eight serving waits open, a
    // ninth serves nothing, and any wait nested inside one that serves nothing never serves
    // either.
    turns_.push_back(Turn{.id = nextTurn_++, .serving = serve && turns_[turns_.size() - 1].serving && serving < maxServingWaits_});
    if (!waiting_.empty() && MayRun())
        scheduleRun_();
}

void DdeTransactionQueue::EndUserWait()
{
    if (turns_.size() < 2)
        return;
    const Turn ended = turns_.back();
    turns_.pop_back();
    // Holds still alive move to the enclosing turn, and the map lets their Release find it.
    if (ended.holds > 0) {
        turns_.back().holds += ended.holds;
        handedDown_[ended.id] = turns_.back().id;
    }
    if (!waiting_.empty() && MayRun())
        scheduleRun_();
}

void DdeTransactionQueue::Forget(const DdeServerConv* conv)
{
    std::erase_if(waiting_, [conv](const DdeTransaction& t) { return t.conv == conv; });
}

void DdeTransactionQueue::Run()
{
    if (!MayRun())
        return;
    const std::size_t turn = turns_.size() - 1;
    // Reset also when a handler throws (the application's handler reports
    // it); what is left waits for the next run.
    struct Running {
        DdeTransactionQueue& queue;
        std::size_t turn;
        int exceptions = std::uncaught_exceptions();
        Running(DdeTransactionQueue& q, std::size_t t) : queue(q), turn(t) { queue.turns_[turn].running = true; }
        ~Running()
        {
            queue.turns_[turn].running = false;
            if (std::uncaught_exceptions() > exceptions && !queue.waiting_.empty() && queue.MayRun())
                queue.scheduleRun_();
        }
    };
    // Checked after every handler: the loop stops while a nested turn is open above the one this
    // run began in, so an outer run never serves in an inner turn's place.
    while (!waiting_.empty() && turns_.size() - 1 == turn && MayRun()) {
        DdeTransaction t = std::move(waiting_.front());
        waiting_.pop_front();
        Running running(*this, turn);
        bool ok = true;
        std::string data;
        switch (t.kind) {
        case DdeTransaction::Kind::Execute:
            t.conv->ExecuteMacro(t.text);
            break;
        case DdeTransaction::Kind::Request:
            if (auto reply = t.conv->Request(t.item))
                data = std::move(*reply);
            else
                ok = false;
            break;
        case DdeTransaction::Kind::Poke:
            ok = t.conv->Poke(t.item, t.text);
            break;
        }
        if (t.done)
            t.done(ok, data);
    }
}

}  // namespace platform::dde
