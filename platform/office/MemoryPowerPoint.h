#pragma once
// An in-memory PowerPoint for tests: presentation files that can be opened
// (a path and its slide ids), open presentations with their selected slide,
// and a log of every automation call received, in order (CallLog.h).
// Every Open adds a presentation, so a second open of one file shows.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/CallLog.h"
#include "platform/office/PowerPoint.h"

namespace platform::office {

class MemoryPresentation final : public powerpoint::Presentation,
                                 public std::enable_shared_from_this<MemoryPresentation> {
public:
    MemoryPresentation(std::shared_ptr<CallLog> log, std::string fullName, std::vector<int> slideIds, bool readOnly,
                       bool withWindow);

    std::string FullName() override;
    std::shared_ptr<powerpoint::Slides> Slides() override;

    // State for tests; reading it is not logged.
    const std::string& fullName() const { return fullName_; }
    const std::vector<int>& slideIds() const { return slideIds_; }
    bool readOnly() const { return readOnly_; }
    bool withWindow() const { return withWindow_; }
    std::optional<int> selectedSlideId() const { return selected_; }

    // Used by the presentation's slides.
    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    void SelectSlide(int slideId);

private:
    std::shared_ptr<CallLog> log_;
    std::string fullName_;
    std::vector<int> slideIds_;
    bool readOnly_;
    bool withWindow_;
    std::optional<int> selected_;
};

class MemoryPowerPoint final : public powerpoint::Application, public std::enable_shared_from_this<MemoryPowerPoint> {
public:
    explicit MemoryPowerPoint(std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

    // A presentation file that Open can open.
    void AddPresentationFile(const std::string& path, std::vector<int> slideIds);

    void SetVisible(bool visible) override;
    std::shared_ptr<powerpoint::Presentations> Presentations() override;
    std::shared_ptr<powerpoint::Presentation> ActivePresentation() override;

    // Used by the presentations collection.
    std::shared_ptr<MemoryPresentation> OpenFile(const std::string& fileName, bool readOnly, bool untitled,
                                                 bool withWindow);

    // State for tests; reading it is not logged.
    CallLog& log() { return *log_; }
    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    bool visible() const { return visible_; }
    const std::vector<std::shared_ptr<MemoryPresentation>>& presentations() const { return presentations_; }
    // The presentation in front, null when none.
    std::shared_ptr<MemoryPresentation> active() const { return active_; }

private:
    struct File {
        std::string path;
        std::vector<int> slideIds;
    };
    std::shared_ptr<CallLog> log_;
    std::vector<File> files_;
    std::vector<std::shared_ptr<MemoryPresentation>> presentations_;
    std::shared_ptr<MemoryPresentation> active_;
    bool visible_ = false;
    int untitledCount_ = 0;
};

// Hands out one MemoryPowerPoint; the failure switches stand for a process
// without automation and for a PowerPoint that cannot be created.
class MemoryPowerPointConnector final : public PowerPointConnector {
public:
    MemoryPowerPointConnector();

    bool InitializeAutomation() override;
    void UninitializeAutomation() override;
    std::shared_ptr<powerpoint::Application> CreateApplication(const std::string& programId) override;

    MemoryPowerPoint& application() { return *application_; }
    const std::vector<std::string>& calls() const { return application_->sharedLog()->calls(); }

    bool failInitialize = false;
    bool failCreate = false;

private:
    std::shared_ptr<MemoryPowerPoint> application_;
};

}  // namespace platform::office
