// MakeFrameGrabber: a grabber that stands for the one of the video module and
// loads the module the first time a file is opened.
#include <QDebug>

#include <atomic>

#include "desktop/modules/Modules.h"
#include "desktop/store/FrameGrabberModule.h"

namespace {

class TModuleFrameGrabber : public TFrameGrabber {
public:
    bool Open(const std::string& file, Clock::time_point deadline) override
    {
        if (!real_) {
            QString where, error;
            auto* module = kelvo::modules::LoadInterface<TFrameGrabberModule>(kFrameGrabberModule, &where, &error);
            if (!module) {
                static std::atomic<bool> told{false};
                if (!told.exchange(true))
                    qWarning().noquote() << "Video frames cannot be read: the module" << where
                                         << "could not be loaded:" << error;
                return false;
            }
            real_ = module->MakeGrabber();
        }
        return real_->Open(file, deadline);
    }
    void Close() override
    {
        if (real_)
            real_->Close();
    }
    bool IsOpen() const override { return real_ && real_->IsOpen(); }
    const std::string& FileName() const override { return real_ ? real_->FileName() : none_; }
    int FrameCount() const override { return real_ ? real_->FrameCount() : 0; }
    TFrameGrab Frame(int index, QImage& frame, Clock::time_point deadline) override
    {
        return real_ ? real_->Frame(index, frame, deadline) : TFrameGrab::NotOpen;
    }

private:
    std::unique_ptr<TFrameGrabber> real_;
    const std::string none_;
};

}  // namespace

std::unique_ptr<TFrameGrabber> MakeFrameGrabber() { return std::make_unique<TModuleFrameGrabber>(); }
