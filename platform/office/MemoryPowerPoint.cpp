/*
 * Implements the in-memory PowerPoint's automation objects. Each call first appends its text to
 * the shared CallLog and then reads or changes state held by MemoryPowerPoint or
 * MemoryPresentation, so a call that throws AutomationError still shows in the log. The collection
 * and slide objects are handles made afresh on every call, each holding a shared_ptr that keeps
 * its owner alive. Presentations.Open goes through MemoryPowerPoint::OpenFile, which adds a
 * presentation and brings it to the front when it has a window. Slide.Select goes through
 * MemoryPresentation::SelectSlide, which refuses a presentation without a window.
 */
#include "platform/office/MemoryPowerPoint.h"

#include <algorithm>

namespace platform::office {
namespace {

// Renders a boolean for the log texts: Open("a.pptx", true, false, true) logs
// "Presentations.Open(a.pptx,1,0,1)".
const char* Flag(bool value) { return value ? "1" : "0"; }

class MemorySlide final : public powerpoint::Slide {
public:
    MemorySlide(std::shared_ptr<MemoryPresentation> presentation, int slideId)
        : presentation_(std::move(presentation)), slideId_(slideId)
    {
    }

    // Logging comes before SelectSlide, so a Select refused for lack of a window still leaves
    // "Slide.Select" in the log.
    void Select() override
    {
        presentation_->sharedLog()->Add("Slide.Select");
        presentation_->SelectSlide(slideId_);
    }

private:
    std::shared_ptr<MemoryPresentation> presentation_;
    int slideId_;
};

class MemorySlides final : public powerpoint::Slides {
public:
    explicit MemorySlides(std::shared_ptr<MemoryPresentation> presentation) : presentation_(std::move(presentation)) {}

    // Each call returns a new MemorySlide for a known id, so two finds of one id give distinct
    // objects that act on the same presentation's selection.
    std::shared_ptr<powerpoint::Slide> FindBySlideID(int slideId) override
    {
        presentation_->sharedLog()->Add("Slides.FindBySlideID(" + std::to_string(slideId) + ")");
        const auto& ids = presentation_->slideIds();
        // An id not among the presentation's slide ids throws, after the call has been logged.
        if (std::find(ids.begin(), ids.end(), slideId) == ids.end())
            throw AutomationError("Slides.FindBySlideID : Item " + std::to_string(slideId) + " not found.");
        return std::make_shared<MemorySlide>(presentation_, slideId);
    }

private:
    std::shared_ptr<MemoryPresentation> presentation_;
};

class MemoryPresentations final : public powerpoint::Presentations {
public:
    explicit MemoryPresentations(std::shared_ptr<MemoryPowerPoint> application) : application_(std::move(application))
    {
    }

    int Count() override
    {
        application_->log().Add("Presentations.Count");
        return static_cast<int>(application_->presentations().size());
    }

    std::shared_ptr<powerpoint::Presentation> Open(const std::string& fileName, bool readOnly, bool untitled,
                                                   bool withWindow) override
    {
        application_->log().Add("Presentations.Open(" + fileName + "," + Flag(readOnly) + "," + Flag(untitled) + "," +
                                Flag(withWindow) + ")");
        // The file name is logged exactly as given, and OpenFile may throw after that log entry.
        return application_->OpenFile(fileName, readOnly, untitled, withWindow);
    }

private:
    std::shared_ptr<MemoryPowerPoint> application_;
};

}  // namespace

MemoryPresentation::MemoryPresentation(std::shared_ptr<CallLog> log, std::string fullName, std::vector<int> slideIds,
                                       bool readOnly, bool withWindow)
    : log_(std::move(log)), fullName_(std::move(fullName)), slideIds_(std::move(slideIds)), readOnly_(readOnly),
      withWindow_(withWindow)
{
}

std::string MemoryPresentation::FullName()
{
    log_->Add("Presentation.FullName");
    return fullName_;
}

std::shared_ptr<powerpoint::Slides> MemoryPresentation::Slides()
{
    log_->Add("Presentation.Slides");
    // shared_from_this requires the presentation to be owned by a shared_ptr, which OpenFile
    // ensures by creating it with make_shared.
    return std::make_shared<MemorySlides>(shared_from_this());
}

// The id is not checked here because FindBySlideID already refused unknown ids; this method adds
// nothing to the log itself.
void MemoryPresentation::SelectSlide(int slideId)
{
    if (!withWindow_)
        throw AutomationError("Slide.Select : Invalid request. There is currently no active view.");
    selected_ = slideId;
}

MemoryPowerPoint::MemoryPowerPoint(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

void MemoryPowerPoint::AddPresentationFile(const std::string& path, std::vector<int> slideIds)
{
    files_.push_back({path, std::move(slideIds)});
}

void MemoryPowerPoint::SetVisible(bool visible)
{
    log_->Add(std::string("Application.Visible=") + Flag(visible));
    visible_ = visible;
}

std::shared_ptr<powerpoint::Presentations> MemoryPowerPoint::Presentations()
{
    log_->Add("Application.Presentations");
    return std::make_shared<MemoryPresentations>(shared_from_this());
}

std::shared_ptr<powerpoint::Presentation> MemoryPowerPoint::ActivePresentation()
{
    log_->Add("Application.ActivePresentation");
    // Only a presentation opened with a window ever becomes active, so opening windowless
    // presentations alone leaves this throwing.
    if (!active_)
        throw AutomationError("Application.ActivePresentation : Invalid request. There is no active presentation.");
    return active_;
}

std::shared_ptr<MemoryPresentation> MemoryPowerPoint::OpenFile(const std::string& fileName, bool readOnly,
                                                               bool untitled, bool withWindow)
{
    // Files are told apart by their exact path, as on this system's file system.
    const auto file =
        std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.path == fileName; });
    // An unregistered path throws before the untitled counter moves, so failed opens never use up
    // a number.
    if (file == files_.end())
        throw AutomationError("Presentations.Open : PowerPoint could not open the file.");
    // Untitled numbers count across the whole application: the first untitled open is
    // "Presentation1" and the next "Presentation2", even when both come from the same file.
    const std::string name = untitled ? "Presentation" + std::to_string(++untitledCount_) : file->path;
    // The slide ids are copied from the registered file, so each open presentation has its own
    // list.
    auto presentation = std::make_shared<MemoryPresentation>(log_, name, file->slideIds, readOnly, withWindow);
    presentations_.push_back(presentation);
    // A windowless presentation is still recorded but leaves the previous active presentation in
    // front.
    if (withWindow)
        active_ = presentation;
    return presentation;
}

// The application is built with its default fresh log, which the connector's own calls also write
// to.
MemoryPowerPointConnector::MemoryPowerPointConnector() : application_(std::make_shared<MemoryPowerPoint>()) {}

bool MemoryPowerPointConnector::InitializeAutomation()
{
    application_->log().Add("InitializeAutomation");
    // Initialization is logged even when failInitialize makes it report failure.
    return !failInitialize;
}

void MemoryPowerPointConnector::UninitializeAutomation() { application_->log().Add("UninitializeAutomation"); }

std::shared_ptr<powerpoint::Application> MemoryPowerPointConnector::CreateApplication(const std::string& programId)
{
    application_->log().Add("CreateApplication(" + programId + ")");
    // The program id is only logged; with failCreate the call returns null instead of throwing.
    if (failCreate)
        return nullptr;
    return application_;
}

}  // namespace platform::office
