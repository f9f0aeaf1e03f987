/*
 * Implements the in-memory Visio's automation objects. Each call appends its text to the shared
 * CallLog before acting, so calls that throw AutomationError are still recorded. State lives in
 * MemoryVisio (documents, windows, the window in front, advises, installed toolbars), MemoryWindow
 * (the selection as shape ids), MemoryDocument (name and save mark) and MemoryUIObject (toolbar
 * sets). The collection, event, selection and toolbar-reference classes here are handles made
 * afresh per call; each holds a shared_ptr to its owner and forwards to it. Shapes live in
 * MemoryPage and are referred to by id, so selections are filtered against the page when read.
 */
#include "platform/office/MemoryVisio.h"

#include <algorithm>
#include <fstream>

namespace platform::office {
namespace {

class MemoryDocuments final : public visio::Documents {
public:
    explicit MemoryDocuments(std::shared_ptr<MemoryVisio> application) : application_(std::move(application)) {}

    std::shared_ptr<visio::Document> Open(const std::string& fileName) override
    {
        // The name is logged as given; OpenFile may hand back a drawing that is already open
        // rather than a new one.
        application_->log().Add("Documents.Open(" + fileName + ")");
        return application_->OpenFile(fileName);
    }

private:
    std::shared_ptr<MemoryVisio> application_;
};

// A handle on one advise, known only by its id.
class MemoryEvent final : public visio::Event {
public:
    MemoryEvent(std::shared_ptr<MemoryVisio> application, int id) : application_(std::move(application)), id_(id) {}

    void Delete() override
    {
        application_->log().Add("Event.Delete");
        // Unadvise ignores ids no longer registered, so deleting the same event twice removes
        // nothing the second time.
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
        // Advise throws for a null sink or a refused code, after this log entry.
        return application_->Advise(eventCode, std::move(sink));
    }

private:
    std::shared_ptr<MemoryVisio> application_;
};

// The shapes selected when the selection was taken.
class MemorySelection final : public visio::Selection {
public:
    // Holds the ids taken from the window when Selection was called; later changes to the window's
    // selection do not show here, except the ones Ungroup makes itself.
    MemorySelection(std::shared_ptr<MemoryWindow> window, std::vector<int> ids)
        : window_(std::move(window)), ids_(std::move(ids))
    {
    }

    int Count() override
    {
        window_->sharedLog()->Add("Selection.Count");
        return static_cast<int>(ids_.size());
    }

    std::shared_ptr<visio::Shape> Item(int index) override
    {
        window_->sharedLog()->Add("Selection.Item(" + std::to_string(index) + ")");
        // Indexes are 1-based: with ids {7, 9}, Item(1) is shape 7 and Item(2) is shape 9, while
        // Item(0) and Item(3) throw.
        if (index < 1 || index > static_cast<int>(ids_.size()))
            throw AutomationError("Invalid selection index.");
        return window_->document()->page()->ById(ids_[index - 1]);
    }

    // Each group is replaced in place by its members and other shapes are kept: a selection {3, 8}
    // where 3 groups shapes 5 and 6 becomes {5, 6, 8}.
    void Ungroup() override
    {
        window_->sharedLog()->Add("Selection.Ungroup");
        const auto& page = window_->document()->page();
        std::vector<int> selected;
        bool anyGroup = false;
        for (const int id : ids_) {
            const auto shape = page->ById(id);
            // An id the page no longer resolves is kept unchanged instead of being ungrouped.
            if (shape && shape->state().type == visio::visTypeGroup) {
                const auto members = page->UngroupShape(id);
                selected.insert(selected.end(), members.begin(), members.end());
                anyGroup = true;
            } else {
                selected.push_back(id);
            }
        }
        // With no group selected this throws before anything is assigned, leaving both selections
        // as they were.
        if (!anyGroup)
            throw AutomationError("Requested operation is presently disabled.");
        ids_ = selected;
        // Both this selection and the window's are updated, so later reads through either see the
        // members.
        window_->SetSelection(std::move(selected));
    }

private:
    std::shared_ptr<MemoryWindow> window_;
    std::vector<int> ids_;
};

class MemoryToolbarItems final : public visio::ToolbarItems {
public:
    explicit MemoryToolbarItems(std::shared_ptr<MemoryToolbar> toolbar) : toolbar_(std::move(toolbar)) {}

    std::shared_ptr<visio::ToolbarItem> AddAt(int position) override
    {
        toolbar_->log->Add("ToolbarItems.AddAt(" + std::to_string(position) + ")");
        auto& items = toolbar_->items;
        // Positions are 0-based and may equal the item count, which appends: with 2 items, 0, 1
        // and 2 are accepted and 3 throws.
        if (position < 0 || position > static_cast<int>(items.size()))
            throw AutomationError("Invalid parameter.");
        auto item = std::make_shared<MemoryToolbarItem>(toolbar_->log);
        items.insert(items.begin() + position, item);
        return item;
    }

private:
    std::shared_ptr<MemoryToolbar> toolbar_;
};

class MemoryToolbars final : public visio::Toolbars {
public:
    // Keeps only the set id and looks the set up again on each Add, so toolbars are added to the
    // owner's own list.
    MemoryToolbars(std::shared_ptr<MemoryUIObject> owner, int setId) : owner_(std::move(owner)), setId_(setId) {}

    std::shared_ptr<visio::Toolbar> Add() override
    {
        owner_->log->Add("Toolbars.Add");
        for (auto& set : owner_->sets)
            if (set.id == setId_) {
                set.toolbars.push_back(std::make_shared<MemoryToolbar>(owner_->log));
                return set.toolbars.back();
            }
        // Reached when no set in the owner has this id.
        throw AutomationError("Invalid parameter.");
    }

private:
    std::shared_ptr<MemoryUIObject> owner_;
    int setId_;
};

class MemoryToolbarSetRef final : public visio::ToolbarSet {
public:
    MemoryToolbarSetRef(std::shared_ptr<MemoryUIObject> owner, int id) : owner_(std::move(owner)), id_(id) {}
    std::shared_ptr<visio::Toolbars> Toolbars() override
    {
        owner_->log->Add("ToolbarSet.Toolbars");
        return std::make_shared<MemoryToolbars>(owner_, id_);
    }

private:
    std::shared_ptr<MemoryUIObject> owner_;
    int id_;
};

class MemoryToolbarSets final : public visio::ToolbarSets {
public:
    explicit MemoryToolbarSets(std::shared_ptr<MemoryUIObject> owner) : owner_(std::move(owner)) {}
    // Only checks that the set exists; the returned reference keeps the id, not the set.
    std::shared_ptr<visio::ToolbarSet> ItemAtID(int id) override
    {
        owner_->log->Add("ToolbarSets.ItemAtID(" + std::to_string(id) + ")");
        for (const auto& set : owner_->sets)
            if (set.id == id)
                return std::make_shared<MemoryToolbarSetRef>(owner_, id);
        throw AutomationError("Invalid parameter.");
    }

private:
    std::shared_ptr<MemoryUIObject> owner_;
};

// Visio's own toolbars as a new copy: the drawing window's and the stencil window's.
std::shared_ptr<MemoryUIObject> BuiltInCopy(const std::shared_ptr<CallLog>& log)
{
    // Each call builds new toolbar objects, so changes made to one copy never appear in another or
    // in a later BuiltInToolbars call.
    auto ui = std::make_shared<MemoryUIObject>(log);
    // The drawing set gets "Standard" and "Formatting", and the set with id 4 gets "Stencil".
    for (const auto& [id, names] : {std::pair<int, std::vector<std::string>>{visio::visUIObjSetDrawing,
                                                                             {"Standard", "Formatting"}},
                                    std::pair<int, std::vector<std::string>>{4, {"Stencil"}}}) {
        MemoryToolbarSet set{id, {}};
        for (const auto& name : names) {
            auto toolbar = std::make_shared<MemoryToolbar>(log);
            toolbar->name = name;
            set.toolbars.push_back(toolbar);
        }
        ui->sets.push_back(std::move(set));
    }
    return ui;
}

}  // namespace

// --- MemoryDocument ---

std::string MemoryDocument::FullName()
{
    log_->Add("Document.FullName");
    return fullName_;
}

bool MemoryDocument::Saved()
{
    log_->Add("Document.Saved");
    return saved();
}

void MemoryDocument::Save()
{
    log_->Add("Document.Save");
    // A full name without a slash counts as a drawing never saved, which Save sends to saveAsPath;
    // an empty saveAsPath throws before any file is written.
    if (fullName_.find('/') == std::string::npos) {
        if (saveAsPath.empty())
            throw AutomationError("The Save As was cancelled.");
        fullName_ = saveAsPath;
    }
    WriteFile();
    // The save mark takes the page's change count, so Saved reports true until the page changes
    // again; saves_ counts only saves whose write succeeded.
    savedAt_ = page_->changes();
    ++saves_;
}

void MemoryDocument::WriteFile() const
{
    // Truncates any existing file; a file that cannot be opened for writing throws.
    std::ofstream out(fullName_, std::ios::binary | std::ios::trunc);
    if (!out)
        throw AutomationError("The file " + fullName_ + " cannot be written.");
    // Lines follow the order allShapes gives.
    for (const auto& shape : page_->allShapes())
        out << "shape " << shape->name() << "\n";
}

double MemoryDocument::PaperHeight(int units)
{
    log_->Add("Document.PaperHeight(" + std::to_string(units) + ")");
    // Only inches are accepted; any other unit, or failPaperHeight, throws, and otherwise the
    // settable paperHeight (11 by default) is returned.
    if (failPaperHeight || units != visio::visInches)
        throw AutomationError("Invalid parameter.");
    return paperHeight;
}

// --- MemoryWindow ---

void MemoryWindow::DeselectAll()
{
    log_->Add("Window.DeselectAll");
    selection_.clear();
}

void MemoryWindow::Select(visio::Shape& shape, int selectAction)
{
    auto* memoryShape = dynamic_cast<MemoryShape*>(&shape);
    // A shape that is not a MemoryShape is logged as "?" before it is refused.
    log_->Add("Window.Select(" + (memoryShape ? memoryShape->name() : std::string("?")) + "," +
              std::to_string(selectAction) + ")");
    // The shape must be on this window's page, even for visDeselectAll.
    if (!memoryShape || !document_->page()->Holds(shape))
        throw AutomationError("Inappropriate target object for this action.");
    const int id = memoryShape->id();
    const auto at = std::find(selection_.begin(), selection_.end(), id);
    switch (selectAction) {
    // Selecting an already selected shape keeps it once, in its first position.
    case visio::visSelect:
        if (at == selection_.end())
            selection_.push_back(id);
        break;
    case visio::visDeselect:
        if (at != selection_.end())
            selection_.erase(at);
        break;
    // Clears the whole selection, whatever the shape passed.
    case visio::visDeselectAll:
        selection_.clear();
        break;
    default:
        throw AutomationError("Invalid parameter.");
    }
}

// Drops ids whose shape the page no longer resolves or holds, keeping selection order, so removed
// shapes never appear in what is reported.
std::vector<int> MemoryWindow::selectedIds() const
{
    std::vector<int> ids;
    const auto& page = document_->page();
    for (const int id : selection_)
        if (const auto shape = page->ById(id); shape && page->Holds(*shape))
            ids.push_back(id);
    return ids;
}

std::vector<std::string> MemoryWindow::selectedNames() const
{
    std::vector<std::string> names;
    for (const int id : selectedIds())
        names.push_back(document_->page()->ById(id)->name());
    return names;
}

std::shared_ptr<visio::Selection> MemoryWindow::Selection()
{
    log_->Add("Window.Selection");
    // The selection receives a snapshot of the ids, not a view of the window's list.
    return std::make_shared<MemorySelection>(shared_from_this(), selectedIds());
}

void MemoryWindow::Group()
{
    log_->Add("Window.Group");
    std::vector<int> ids = selectedIds();
    const auto& page = document_->page();
    // Only shapes at the top level can be grouped.
    std::erase_if(ids, [&](int id) { return page->ById(id)->state().parent != 0; });
    // With no top-level shape selected this throws and the selection is unchanged.
    if (ids.empty())
        throw AutomationError("Requested operation is presently disabled.");
    // After grouping, the new group is the only selected shape.
    selection_ = {page->GroupShapes(ids)->id()};
}

// --- Toolbars ---

void MemoryToolbarItem::SetAddOnName(const std::string& name)
{
    log->Add("ToolbarItem.AddOnName=" + name);
    addOnName = name;
}

void MemoryToolbarItem::SetCaption(const std::string& text)
{
    log->Add("ToolbarItem.Caption=" + text);
    caption = text;
}

void MemoryToolbarItem::SetCntrlType(int type)
{
    log->Add("ToolbarItem.CntrlType=" + std::to_string(type));
    cntrlType = type;
}

void MemoryToolbarItem::SetPriority(int value)
{
    log->Add("ToolbarItem.Priority=" + std::to_string(value));
    priority = value;
}

void MemoryToolbarItem::IconFileName(const std::string& fileName)
{
    log->Add("ToolbarItem.IconFileName(" + fileName + ")");
    // An icon file begins with its reserved word 0 and type 1.
    std::ifstream in(fileName, std::ios::binary);
    char header[4] = {};
    // A missing file or one shorter than four bytes fails the read and throws like a wrong header;
    // iconFile is set only after the check passes.
    if (!in.read(header, sizeof header) || header[0] != 0 || header[1] != 0 || header[2] != 1 || header[3] != 0)
        throw AutomationError("The icon file " + fileName + " cannot be read.");
    iconFile = fileName;
}

void MemoryToolbar::SetName(const std::string& text)
{
    log->Add("Toolbar.Name=" + text);
    name = text;
}

std::shared_ptr<visio::ToolbarItems> MemoryToolbar::ToolbarItems()
{
    log->Add("Toolbar.ToolbarItems");
    // shared_from_this requires the toolbar to be owned by a shared_ptr, as BuiltInCopy and
    // Toolbars.Add create them.
    return std::make_shared<MemoryToolbarItems>(shared_from_this());
}

std::shared_ptr<visio::ToolbarSets> MemoryUIObject::ToolbarSets()
{
    log->Add("UIObject.ToolbarSets");
    return std::make_shared<MemoryToolbarSets>(shared_from_this());
}

// Returns the first match, scanning sets in order, and adds nothing to the log.
std::shared_ptr<MemoryToolbar> MemoryUIObject::Find(int setId, const std::string& toolbar) const
{
    for (const auto& set : sets)
        if (set.id == setId)
            for (const auto& t : set.toolbars)
                if (t->name == toolbar)
                    return t;
    return nullptr;
}

// --- MemoryVisio ---

MemoryVisio::MemoryVisio(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

void MemoryVisio::AddDrawingFile(const std::string& path, std::vector<std::string> shapeNames)
{
    files_.push_back({path, std::move(shapeNames)});
}

std::shared_ptr<MemoryDocument> MemoryVisio::OpenDocument(const std::string& fullName,
                                                         const std::vector<std::string>& shapes)
{
    auto page = std::make_shared<MemoryPage>(log_);
    page->AddNamedShapes(shapes);
    // The document's save mark is taken from the page's change count at construction, after this
    // point, so a freshly opened drawing reports Saved as true.
    page->SettleChanges();
    auto document = std::make_shared<MemoryDocument>(log_, fullName, std::move(page));
    documents_.push_back(document);
    // With openWithoutWindow the document is recorded but no window is made and the window in
    // front stays as it was.
    if (!openWithoutWindow) {
        windows_.push_back(std::make_shared<MemoryWindow>(log_, document));
        active_ = windows_.back();
    }
    return document;
}

std::shared_ptr<MemoryDocument> MemoryVisio::AddDocument(const std::string& fullName)
{
    // Adds nothing to the log and checks no registered file; a name already open gives a second
    // document.
    return OpenDocument(fullName, {});
}

std::shared_ptr<visio::Documents> MemoryVisio::Documents()
{
    log_->Add("Application.Documents");
    return std::make_shared<MemoryDocuments>(shared_from_this());
}

std::shared_ptr<visio::Document> MemoryVisio::ActiveDocument()
{
    log_->Add("Application.ActiveDocument");
    // Returns null rather than throwing when no window is in front, as also for ActivePage.
    return active_ ? active_->document() : nullptr;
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

std::shared_ptr<visio::UIObject> MemoryVisio::BuiltInToolbars(int flags)
{
    log_->Add("Application.BuiltInToolbars(" + std::to_string(flags) + ")");
    // The flags are only logged; every call returns a new copy.
    return BuiltInCopy(log_);
}

void MemoryVisio::SetCustomToolbars(std::shared_ptr<visio::UIObject> toolbars)
{
    log_->Add("Application.CustomToolbars=");
    // Only a MemoryUIObject is accepted; the object itself is kept, so later changes made through
    // it show in customToolbars.
    auto memory = std::dynamic_pointer_cast<MemoryUIObject>(toolbars);
    if (!memory)
        throw AutomationError("Type mismatch.");
    custom_ = std::move(memory);
}

void MemoryVisio::Undo()
{
    log_->Add("Application.Undo");
    // Fails when failUndo is set, when no window is in front, or when the page has nothing to
    // undo; undos_ counts only successful undos.
    if (failUndo || !active_ || !active_->document()->page()->UndoLast())
        throw AutomationError("Undo is not available.");
    ++undos_;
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
    // A path neither open nor registered throws.
    if (file == files_.end())
        throw AutomationError("File not found.");
    return OpenDocument(file->path, file->shapeNames);
}

std::shared_ptr<visio::Event> MemoryVisio::Advise(int eventCode, std::shared_ptr<visio::EventSink> sink)
{
    if (!sink || refusedEventCodes.count(eventCode))
        throw AutomationError("Invalid event code.");
    // Event ids start at 1 and are never reused, so deleting one event never removes another
    // advise.
    const int id = nextEventId_++;
    advices_.push_back({id, eventCode, std::move(sink)});
    return std::make_shared<MemoryEvent>(shared_from_this(), id);
}

void MemoryVisio::Unadvise(int eventId)
{
    // An unknown id leaves the advises unchanged.
    std::erase_if(advices_, [&](const Advice& advice) { return advice.id == eventId; });
}

std::vector<int> MemoryVisio::advisedEventCodes() const
{
    std::vector<int> codes;
    for (const auto& advice : advices_)
        codes.push_back(advice.eventCode);
    return codes;
}

void MemoryVisio::NoteChanges()
{
    // Covers every document, including those opened without a window.
    for (const auto& document : documents_)
        document->page()->NoteChanges();
}

std::vector<std::string> MemoryVisio::TakePendingAddonRuns()
{
    std::vector<std::string> runs;
    // Runs come out grouped by document, in the order the documents were opened.
    for (const auto& document : documents_) {
        auto pending = document->page()->TakePendingAddonRuns();
        runs.insert(runs.end(), pending.begin(), pending.end());
    }
    return runs;
}

// The application is built with its default fresh log, which the connector's own calls also write
// to.
MemoryVisioConnector::MemoryVisioConnector() : application_(std::make_shared<MemoryVisio>()) {}

bool MemoryVisioConnector::InitializeAutomation()
{
    application_->log().Add("InitializeAutomation");
    // Initialization is logged even when failInitialize makes it report failure.
    return !failInitialize;
}

void MemoryVisioConnector::UninitializeAutomation() { application_->log().Add("UninitializeAutomation"); }

std::shared_ptr<visio::Application> MemoryVisioConnector::GetApplication()
{
    application_->log().Add("GetApplication");
    // With failGetApplication the call returns null after logging instead of throwing.
    if (failGetApplication)
        return nullptr;
    return application_;
}

}  // namespace platform::office
