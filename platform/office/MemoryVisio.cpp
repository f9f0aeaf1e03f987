#include "platform/office/MemoryVisio.h"

#include <algorithm>

namespace platform::office {
namespace {

class MemoryShapes final : public visio::Shapes {
public:
    explicit MemoryShapes(std::shared_ptr<MemoryPage> page) : page_(std::move(page)) {}

    std::shared_ptr<visio::Shape> Item(const std::string& name) override
    {
        page_->sharedLog()->Add("Shapes.Item(" + name + ")");
        auto shape = page_->Find(name);
        if (!shape)
            throw AutomationError("Object name not found.");
        return shape;
    }

private:
    std::shared_ptr<MemoryPage> page_;
};

class MemoryDocuments final : public visio::Documents {
public:
    explicit MemoryDocuments(std::shared_ptr<MemoryVisio> application) : application_(std::move(application)) {}

    std::shared_ptr<visio::Document> Open(const std::string& fileName) override
    {
        application_->log().Add("Documents.Open(" + fileName + ")");
        return application_->OpenFile(fileName);
    }

private:
    std::shared_ptr<MemoryVisio> application_;
};

class MemoryEvent final : public visio::Event {
public:
    MemoryEvent(std::shared_ptr<MemoryVisio> application, int id) : application_(std::move(application)), id_(id) {}

    void Delete() override
    {
        application_->log().Add("Event.Delete");
        application_->Unadvise(id_);
    }

private:
    std::shared_ptr<MemoryVisio> application_;
    int id_;
};

class MemoryEventList final : public visio::EventList {
public:
    explicit MemoryEventList(std::shared_ptr<MemoryVisio> application) : application_(std::move(application)) {}

    std::shared_ptr<visio::Event> AddAdvise(int eventCode, std::shared_ptr<visio::EventSink> sink) override
    {
        application_->log().Add("EventList.AddAdvise(" + std::to_string(eventCode) + ")");
        return application_->Advise(eventCode, std::move(sink));
    }

private:
    std::shared_ptr<MemoryVisio> application_;
};

}  // namespace

std::string MemoryShape::Name()
{
    log_->Add("Shape.Name");
    return name_;
}

MemoryPage::MemoryPage(std::shared_ptr<CallLog> log, const std::vector<std::string>& shapeNames) : log_(std::move(log))
{
    for (const auto& name : shapeNames)
        shapes_.push_back(std::make_shared<MemoryShape>(log_, name));
}

std::shared_ptr<visio::Shapes> MemoryPage::Shapes()
{
    log_->Add("Page.Shapes");
    return std::make_shared<MemoryShapes>(shared_from_this());
}

std::shared_ptr<MemoryShape> MemoryPage::Find(const std::string& name) const
{
    for (const auto& shape : shapes_)
        if (shape->name() == name)
            return shape;
    return nullptr;
}

bool MemoryPage::Holds(const visio::Shape& shape) const
{
    return std::any_of(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s.get() == &shape; });
}

std::string MemoryDocument::FullName()
{
    log_->Add("Document.FullName");
    return fullName_;
}

void MemoryWindow::DeselectAll()
{
    log_->Add("Window.DeselectAll");
    selection_.clear();
}

void MemoryWindow::Select(visio::Shape& shape, int selectAction)
{
    auto* memoryShape = dynamic_cast<MemoryShape*>(&shape);
    log_->Add("Window.Select(" + (memoryShape ? memoryShape->name() : std::string("?")) + "," +
              std::to_string(selectAction) + ")");
    if (!memoryShape || !document_->page()->Holds(shape))
        throw AutomationError("Inappropriate target object for this action.");
    const auto shared = document_->page()->Find(memoryShape->name());
    const auto at = std::find(selection_.begin(), selection_.end(), shared);
    switch (selectAction) {
    case visio::visSelect:
        if (at == selection_.end())
            selection_.push_back(shared);
        break;
    case visio::visDeselect:
        if (at != selection_.end())
            selection_.erase(at);
        break;
    case visio::visDeselectAll:
        selection_.clear();
        break;
    default:
        throw AutomationError("Invalid parameter.");
    }
}

std::vector<std::string> MemoryWindow::selectedNames() const
{
    std::vector<std::string> names;
    for (const auto& shape : selection_)
        names.push_back(shape->name());
    return names;
}

MemoryVisio::MemoryVisio(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

void MemoryVisio::AddDrawingFile(const std::string& path, std::vector<std::string> shapeNames)
{
    files_.push_back({path, std::move(shapeNames)});
}

std::shared_ptr<visio::Documents> MemoryVisio::Documents()
{
    log_->Add("Application.Documents");
    return std::make_shared<MemoryDocuments>(shared_from_this());
}

std::shared_ptr<visio::Page> MemoryVisio::ActivePage()
{
    log_->Add("Application.ActivePage");
    return active_ ? active_->document()->page() : nullptr;
}

std::shared_ptr<visio::Window> MemoryVisio::ActiveWindow()
{
    log_->Add("Application.ActiveWindow");
    return active_;
}

std::shared_ptr<visio::EventList> MemoryVisio::EventList()
{
    log_->Add("Application.EventList");
    return std::make_shared<MemoryEventList>(shared_from_this());
}

std::shared_ptr<MemoryDocument> MemoryVisio::OpenFile(const std::string& fileName)
{
    // Drawings are told apart by their exact path, as on this system's file system.
    for (const auto& window : windows_)
        if (window->document()->fullName() == fileName) {
            active_ = window;
            return window->document();
        }
    for (const auto& document : documents_)
        if (document->fullName() == fileName)
            return document;
    const auto file = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.path == fileName; });
    if (file == files_.end())
        throw AutomationError("File not found.");
    auto document =
        std::make_shared<MemoryDocument>(log_, file->path, std::make_shared<MemoryPage>(log_, file->shapeNames));
    documents_.push_back(document);
    if (!openWithoutWindow) {
        windows_.push_back(std::make_shared<MemoryWindow>(log_, document));
        active_ = windows_.back();
    }
    return document;
}

std::shared_ptr<visio::Event> MemoryVisio::Advise(int eventCode, std::shared_ptr<visio::EventSink> sink)
{
    if (!sink || refusedEventCodes.count(eventCode))
        throw AutomationError("Invalid event code.");
    const int id = nextEventId_++;
    advices_.push_back({id, eventCode, std::move(sink)});
    return std::make_shared<MemoryEvent>(shared_from_this(), id);
}

void MemoryVisio::Unadvise(int eventId)
{
    std::erase_if(advices_, [&](const Advice& advice) { return advice.id == eventId; });
}

std::vector<int> MemoryVisio::advisedEventCodes() const
{
    std::vector<int> codes;
    for (const auto& advice : advices_)
        codes.push_back(advice.eventCode);
    return codes;
}

MemoryVisioConnector::MemoryVisioConnector() : application_(std::make_shared<MemoryVisio>()) {}

bool MemoryVisioConnector::InitializeAutomation()
{
    application_->log().Add("InitializeAutomation");
    return !failInitialize;
}

void MemoryVisioConnector::UninitializeAutomation() { application_->log().Add("UninitializeAutomation"); }

std::shared_ptr<visio::Application> MemoryVisioConnector::GetApplication()
{
    application_->log().Add("GetApplication");
    if (failGetApplication)
        return nullptr;
    return application_;
}

}  // namespace platform::office
