// MakeFrameGrabber: a grabber that stands for the one of the video module and
// loads the module the first time a file is opened.
#include <QDebug>

#include <mutex>
#include <string>

#include "desktop/modules/Modules.h"
#include "desktop/store/FrameGrabberModule.h"

namespace {

// The module name to load and the last load problem, shared by every grabber in the process and
// guarded by the mutex.
struct TModuleState {
    std::mutex mutex;
    std::string module = kFrameGrabberModule;
    std::string problem;
};

TModuleState& ModuleState()
{
    // A function-local static is built on first use, and its initialisation is thread-safe.
    static TModuleState state;
    return state;
}

class TModuleFrameGrabber : public TFrameGrabber {
public:
    bool Open(const std::string& file, Clock::time_point deadline) override
    {
        // The module is loaded only while this grabber has no real one. A failed load is tried
        // again on each later Open.
        if (!real_) {
            TModuleState& state = ModuleState();
            QString name;
            {
                // The lock is held only to read the name, not during the load.
                const std::lock_guard lock(state.mutex);
                name = QString::fromStdString(state.module);
            }
            QString where, error;
            auto* module = kelvo::modules::LoadInterface<TFrameGrabberModule>(name, &where, &error);
            const std::string problem =
                module ? std::string()
                       : ("Video frames cannot be read: the module " + where + " could not be loaded: " + error)
                             .toStdString();
            bool told = false;
            {
                const std::lock_guard lock(state.mutex);
                // `told` is true when this same problem was already stored, so repeated failed
                // opens warn only once. A successful load stores "" and so clears the problem.
                told = state.problem == problem;
                state.problem = problem;
            }
            if (!module) {
                if (!told)
                    qWarning().noquote() << QString::fromStdString(problem);
                return false;
            }
            // From here on, every call goes straight to the module's grabber.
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
    // A member string is returned so that the reference stays valid while no module is loaded.
    const std::string& FileName() const override { return real_ ? real_->FileName() : none_; }
    int FrameCount() const override { return real_ ? real_->FrameCount() : 0; }
    TFrameGrab Frame(int index, QImage& frame, Clock::time_point deadline) override
    {
        // Until a module has loaded, every frame request reports NotOpen.
        return real_ ? real_->Frame(index, frame, deadline) : TFrameGrab::NotOpen;
    }

private:
    std::unique_ptr<TFrameGrabber> real_;
    const std::string none_;
};

}  // namespace

std::unique_ptr<TFrameGrabber> MakeFrameGrabber() { return std::make_unique<TModuleFrameGrabber>(); }

std::string FrameGrabberProblem()
{
    const std::lock_guard lock(ModuleState().mutex);
    return ModuleState().problem;
}

void SetFrameGrabberModule(const std::string& name)
{
    const std::lock_guard lock(ModuleState().mutex);
    ModuleState().module = name;
    // Clearing the problem means the next failure with the new module is warned about again.
    ModuleState().problem.clear();
}
