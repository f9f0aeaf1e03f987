#pragma once
// An in-memory Visio for tests: drawing files that can be opened (a path and
// the shape names of its page), open documents each shown in a window with its
// selection, advised events, and a log of every automation call received, in
// order (CallLog.h). Opening a drawing that is already open brings its window
// to the front instead of opening it again.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/office/CallLog.h"
#include "platform/office/Visio.h"

namespace platform::office {

class MemoryShape final : public visio::Shape {
public:
    MemoryShape(std::shared_ptr<CallLog> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}

    std::string Name() override;

    const std::string& name() const { return name_; }

private:
    std::shared_ptr<CallLog> log_;
    std::string name_;
};

class MemoryPage final : public visio::Page, public std::enable_shared_from_this<MemoryPage> {
public:
    MemoryPage(std::shared_ptr<CallLog> log, const std::vector<std::string>& shapeNames);

    std::shared_ptr<visio::Shapes> Shapes() override;

    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    const std::vector<std::shared_ptr<MemoryShape>>& shapes() const { return shapes_; }
    // The shape of that name, null when none.
    std::shared_ptr<MemoryShape> Find(const std::string& name) const;
    bool Holds(const visio::Shape& shape) const;

private:
    std::shared_ptr<CallLog> log_;
    std::vector<std::shared_ptr<MemoryShape>> shapes_;
};

class MemoryDocument final : public visio::Document {
public:
    MemoryDocument(std::shared_ptr<CallLog> log, std::string fullName, std::shared_ptr<MemoryPage> page)
        : log_(std::move(log)), fullName_(std::move(fullName)), page_(std::move(page))
    {
    }

    std::string FullName() override;

    const std::string& fullName() const { return fullName_; }
    const std::shared_ptr<MemoryPage>& page() const { return page_; }

private:
    std::shared_ptr<CallLog> log_;
    std::string fullName_;
    std::shared_ptr<MemoryPage> page_;
};

class MemoryWindow final : public visio::Window {
public:
    MemoryWindow(std::shared_ptr<CallLog> log, std::shared_ptr<MemoryDocument> document)
        : log_(std::move(log)), document_(std::move(document))
    {
    }

    void DeselectAll() override;
    void Select(visio::Shape& shape, int selectAction) override;

    const std::shared_ptr<MemoryDocument>& document() const { return document_; }
    // Names of the selected shapes, in the order they were selected.
    std::vector<std::string> selectedNames() const;

private:
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<MemoryDocument> document_;
    std::vector<std::shared_ptr<MemoryShape>> selection_;
};

class MemoryVisio final : public visio::Application, public std::enable_shared_from_this<MemoryVisio> {
public:
    explicit MemoryVisio(std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

    // A drawing file that Open can open: one page holding shapes of these names.
    void AddDrawingFile(const std::string& path, std::vector<std::string> shapeNames);

    std::shared_ptr<visio::Documents> Documents() override;
    std::shared_ptr<visio::Page> ActivePage() override;
    std::shared_ptr<visio::Window> ActiveWindow() override;
    std::shared_ptr<visio::EventList> EventList() override;

    // Used by the collections and events.
    std::shared_ptr<MemoryDocument> OpenFile(const std::string& fileName);
    std::shared_ptr<visio::Event> Advise(int eventCode, std::shared_ptr<visio::EventSink> sink);
    void Unadvise(int eventId);

    // Switches for tests: drawings open without a window (so there is no
    // active window or page); event codes whose advise is refused.
    bool openWithoutWindow = false;
    std::set<int> refusedEventCodes;

    // State for tests; reading it is not logged.
    CallLog& log() { return *log_; }
    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    const std::vector<std::shared_ptr<MemoryDocument>>& documents() const { return documents_; }
    const std::vector<std::shared_ptr<MemoryWindow>>& windows() const { return windows_; }
    // The window in front, null when none.
    std::shared_ptr<MemoryWindow> activeWindow() const { return active_; }
    // Event codes of the advises still registered, in order.
    std::vector<int> advisedEventCodes() const;

private:
    struct File {
        std::string path;
        std::vector<std::string> shapeNames;
    };
    struct Advice {
        int id;
        int eventCode;
        std::shared_ptr<visio::EventSink> sink;
    };
    std::shared_ptr<CallLog> log_;
    std::vector<File> files_;
    std::vector<std::shared_ptr<MemoryDocument>> documents_;
    std::vector<std::shared_ptr<MemoryWindow>> windows_;
    std::shared_ptr<MemoryWindow> active_;
    std::vector<Advice> advices_;
    int nextEventId_ = 1;
};

// Hands out one MemoryVisio; the failure switches stand for a process without
// automation and for a Visio that can be neither found nor started.
class MemoryVisioConnector final : public VisioConnector {
public:
    MemoryVisioConnector();

    bool InitializeAutomation() override;
    void UninitializeAutomation() override;
    std::shared_ptr<visio::Application> GetApplication() override;

    MemoryVisio& application() { return *application_; }
    const std::vector<std::string>& calls() const { return application_->sharedLog()->calls(); }

    bool failInitialize = false;
    bool failGetApplication = false;

private:
    std::shared_ptr<MemoryVisio> application_;
};

}  // namespace platform::office
