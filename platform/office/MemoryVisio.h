#pragma once
// An in-memory Visio for tests: drawing files that can be opened (a path and
// the shape names of its page) and new drawings, each shown in a window with
// its selection; pages with shapes, cells, glue and undo
// (MemoryVisioShapes.h); saving to a file on disk; toolbars that can be
// copied, changed and installed; advised events; and a log of every
// automation call received, in order (CallLog.h). Opening a drawing that is
// already open brings its window to the front instead of opening it again.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/office/CallLog.h"
#include "platform/office/MemoryVisioShapes.h"
#include "platform/office/Visio.h"

namespace platform::office {

class MemoryDocument final : public visio::Document {
public:
    MemoryDocument(std::shared_ptr<CallLog> log, std::string fullName, std::shared_ptr<MemoryPage> page)
        : log_(std::move(log)), fullName_(std::move(fullName)), page_(std::move(page)), savedAt_(page_->changes())
    {
    }

    std::string FullName() override;
    bool Saved() override;
    // Writes the drawing's file: one line "shape <name>" per shape.
    void Save() override;
    double PaperHeight(int units) override;

    const std::string& fullName() const { return fullName_; }
    const std::shared_ptr<MemoryPage>& page() const { return page_; }
    // Counts the saves; marks the drawing as saved without writing it.
    int saves() const { return saves_; }
    void MarkSaved() { savedAt_ = page_->changes(); }
    bool saved() const { return savedAt_ == page_->changes(); }
    // Writes the file as Save does, for setting a test up.
    void WriteFile() const;

    // Where Save puts a drawing never saved (its Save As); "" cancels that save.
    std::string saveAsPath;
    double paperHeight = 11;
    bool failPaperHeight = false;

private:
    std::shared_ptr<CallLog> log_;
    std::string fullName_;
    std::shared_ptr<MemoryPage> page_;
    long savedAt_;
    int saves_ = 0;
};

class MemoryWindow final : public visio::Window, public std::enable_shared_from_this<MemoryWindow> {
public:
    MemoryWindow(std::shared_ptr<CallLog> log, std::shared_ptr<MemoryDocument> document)
        : log_(std::move(log)), document_(std::move(document))
    {
    }

    void DeselectAll() override;
    void Select(visio::Shape& shape, int selectAction) override;
    std::shared_ptr<visio::Selection> Selection() override;
    void Group() override;

    const std::shared_ptr<MemoryDocument>& document() const { return document_; }
    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    // The selected shapes that are still on the page, in the order they were selected.
    std::vector<int> selectedIds() const;
    std::vector<std::string> selectedNames() const;
    void SetSelection(std::vector<int> ids) { selection_ = std::move(ids); }

private:
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<MemoryDocument> document_;
    std::vector<int> selection_;
};

// A toolbar button as the add-on set it up.
struct MemoryToolbarItem final : visio::ToolbarItem {
    explicit MemoryToolbarItem(std::shared_ptr<CallLog> log) : log(std::move(log)) {}
    void SetAddOnName(const std::string& name) override;
    void SetCaption(const std::string& text) override;
    void SetCntrlType(int type) override;
    void SetPriority(int value) override;
    // Accepts only an existing icon file.
    void IconFileName(const std::string& fileName) override;

    std::shared_ptr<CallLog> log;
    std::string addOnName;
    std::string caption;
    int cntrlType = 0;
    int priority = 0;
    std::string iconFile;
};

struct MemoryToolbar final : visio::Toolbar, std::enable_shared_from_this<MemoryToolbar> {
    explicit MemoryToolbar(std::shared_ptr<CallLog> log) : log(std::move(log)) {}
    void SetName(const std::string& text) override;
    std::shared_ptr<visio::ToolbarItems> ToolbarItems() override;

    std::shared_ptr<CallLog> log;
    std::string name;
    std::vector<std::shared_ptr<MemoryToolbarItem>> items;
};

struct MemoryToolbarSet {
    int id = 0;
    std::vector<std::shared_ptr<MemoryToolbar>> toolbars;
};

// A set of toolbars: a copy of the built-in ones, or the installed custom ones.
struct MemoryUIObject final : visio::UIObject, std::enable_shared_from_this<MemoryUIObject> {
    explicit MemoryUIObject(std::shared_ptr<CallLog> log) : log(std::move(log)) {}
    std::shared_ptr<visio::ToolbarSets> ToolbarSets() override;

    // The toolbar of that name in the set of that id, null when none.
    std::shared_ptr<MemoryToolbar> Find(int setId, const std::string& toolbar) const;

    std::shared_ptr<CallLog> log;
    std::vector<MemoryToolbarSet> sets;
};

class MemoryVisio final : public visio::Application, public std::enable_shared_from_this<MemoryVisio> {
public:
    explicit MemoryVisio(std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

    // A drawing file that Open can open: one page holding shapes of these names.
    void AddDrawingFile(const std::string& path, std::vector<std::string> shapeNames);
    // A drawing open in a window in front, with an empty page: a path, or a
    // bare name for a drawing never saved.
    std::shared_ptr<MemoryDocument> AddDocument(const std::string& fullName);

    std::shared_ptr<visio::Documents> Documents() override;
    std::shared_ptr<visio::Document> ActiveDocument() override;
    std::shared_ptr<visio::Page> ActivePage() override;
    std::shared_ptr<visio::Window> ActiveWindow() override;
    std::shared_ptr<visio::EventList> EventList() override;
    std::shared_ptr<visio::UIObject> BuiltInToolbars(int flags) override;
    void SetCustomToolbars(std::shared_ptr<visio::UIObject> toolbars) override;
    void Undo() override;

    // Used by the collections and events.
    std::shared_ptr<MemoryDocument> OpenFile(const std::string& fileName);
    std::shared_ptr<visio::Event> Advise(int eventCode, std::shared_ptr<visio::EventSink> sink);
    void Unadvise(int eventId);

    // Shapes moved since the last call queue the add-ons of their event
    // cells; the queued add-ons of every drawing, in order, emptying the queues.
    void NoteChanges();
    std::vector<std::string> TakePendingAddonRuns();

    // Switches for tests: drawings open without a window (so there is no
    // active window or page); event codes whose advise is refused; an undo
    // that fails.
    bool openWithoutWindow = false;
    std::set<int> refusedEventCodes;
    bool failUndo = false;

    // State for tests; reading it is not logged.
    CallLog& log() { return *log_; }
    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    const std::vector<std::shared_ptr<MemoryDocument>>& documents() const { return documents_; }
    const std::vector<std::shared_ptr<MemoryWindow>>& windows() const { return windows_; }
    // The window in front, null when none.
    std::shared_ptr<MemoryWindow> activeWindow() const { return active_; }
    // Event codes of the advises still registered, in order.
    std::vector<int> advisedEventCodes() const;
    // The toolbars installed with SetCustomToolbars, null before.
    const std::shared_ptr<MemoryUIObject>& customToolbars() const { return custom_; }
    int undos() const { return undos_; }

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
    std::shared_ptr<MemoryDocument> OpenDocument(const std::string& fullName, const std::vector<std::string>& shapes);

    std::shared_ptr<CallLog> log_;
    std::vector<File> files_;
    std::vector<std::shared_ptr<MemoryDocument>> documents_;
    std::vector<std::shared_ptr<MemoryWindow>> windows_;
    std::shared_ptr<MemoryWindow> active_;
    std::vector<Advice> advices_;
    int nextEventId_ = 1;
    std::shared_ptr<MemoryUIObject> custom_;
    int undos_ = 0;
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
