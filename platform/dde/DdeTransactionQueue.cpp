#include "platform/dde/DdeTransactionQueue.h"

#include <exception>

#include "platform/dde/DdeServerConv.h"

namespace platform::dde {

DdeTransactionQueue::DdeTransactionQueue(std::function<void()> scheduleRun) : scheduleRun_(std::move(scheduleRun)) {}

void DdeTransactionQueue::Submit(DdeTransaction transaction)
{
    waiting_.push_back(std::move(transaction));
    if (!running_ && holds_ == 0)
        scheduleRun_();
}

void DdeTransactionQueue::Hold()
{
    ++holds_;
}

void DdeTransactionQueue::Release()
{
    if (holds_ > 0 && --holds_ == 0 && !waiting_.empty())
        scheduleRun_();
}

void DdeTransactionQueue::Forget(const DdeServerConv* conv)
{
    std::erase_if(waiting_, [conv](const DdeTransaction& t) { return t.conv == conv; });
}

void DdeTransactionQueue::Run()
{
    if (running_ || holds_ > 0)
        return;
    // Reset also when a handler throws (the application's handler reports
    // it); what is left waits for the next run.
    struct Running {
        DdeTransactionQueue& queue;
        int exceptions = std::uncaught_exceptions();
        explicit Running(DdeTransactionQueue& q) : queue(q) { queue.running_ = true; }
        ~Running()
        {
            queue.running_ = false;
            if (std::uncaught_exceptions() > exceptions && !queue.waiting_.empty() && queue.holds_ == 0)
                queue.scheduleRun_();
        }
    };
    while (!waiting_.empty() && holds_ == 0) {
        DdeTransaction t = std::move(waiting_.front());
        waiting_.pop_front();
        Running running(*this);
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
