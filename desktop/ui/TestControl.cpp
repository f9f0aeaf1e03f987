/*
 * Serves the test control's DDE conversation: execute requests arrive as lines and act on the main
 * window and its store, and item requests are answered with text read from the window's views. The
 * constructor routes the conversation's two callbacks to Execute and Answer. FromEnvironment
 * builds and registers the control only when the environment names a topic. Numbers in requests go
 * through Number, and list answers are built by Captions or Names, then joined one entry per line
 * by Joined.
 */
#include "desktop/ui/TestControl.h"

#include <QGuiApplication>
#include <QAction>
#include <QLabel>
#include <QTimer>

#include <cstdlib>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"

namespace {

using desktop::components::TStringGrid;

// A whole decimal number; none for any other text.
std::optional<int> Number(const std::string& text)
{
    // strtol stops at the first character that is not a digit; the number counts only when the
    // text is not empty and nothing follows it, so "12" gives 12 but "12a" and "" give none.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return std::nullopt;
    return static_cast<int>(value);
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    // Each entry, the last too, ends with a newline; an empty list gives "".
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The captions shown under the items of a view.
std::vector<std::string> Captions(const TDeskItemsView* view, int count)
{
    std::vector<std::string> captions;
    // Rows are 1-based; a missing control or label still adds "", so the answer has one line per
    // item. A null view gives an empty list.
    for (int row = 1; view && row <= count; ++row) {
        const auto* control = view->Control(row);
        captions.push_back(control && control->KelvoLabel() ? control->KelvoLabel()->text().toStdString() : "");
    }
    return captions;
}

// The names of column 4 below the header row.
std::vector<std::string> Names(const TStringGrid* grid, std::vector<std::string> lines = {})
{
    // Row 0 is the header; names are appended after any lines passed in, which lets a spill line
    // put its title first.
    for (int row = 1; grid && row < grid->RowCount(); ++row)
        lines.push_back(grid->Cells(4, row).toStdString());
    return lines;
}

}  // namespace

std::unique_ptr<TTestControl> TTestControl::FromEnvironment(TMainForm& form)
{
    const char* topic = std::getenv(kEnvironmentVariable);
    // An unset or empty variable means no control.
    if (!topic || !*topic)
        return nullptr;
    auto control = std::make_unique<TTestControl>(form, topic);
    // A control whose registration fails is dropped, the same as having none.
    if (!control->Start())
        return nullptr;
    return control;
}

TTestControl::TTestControl(TMainForm& form, const std::string& topic) : form_(form), server_(kService), conv_(topic)
{
    // The macro's third argument is not used; each execute request is handled before the callback
    // returns.
    conv_.OnExecuteMacro = [this](platform::dde::DdeServerConv&, const std::vector<std::string>& lines,
                                  const std::string&) { Execute(lines); };
    conv_.OnRequest = [this](platform::dde::DdeServerConv&, const std::string& item) { return Answer(item); };
}

TTestControl::~TTestControl() = default;

bool TTestControl::Start(std::string* error) { return server_.Register(conv_, error); }

void TTestControl::Execute(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    TDesktop& desk = form_.Context();
    const std::string& command = lines[0];
    // The second line as a number, 0 when absent or not a whole number; every command that needs
    // an id requires it to be above 0, so a bad id does nothing.
    const int id = lines.size() > 1 ? Number(lines[1]).value_or(0) : 0;
    if (command == "activate") {
        // The signal the platform sends when the application comes to the front.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    } else if (command == "view" && id > 0) {
        form_.SwitchView(id);
    } else if (command == "menu" && lines.size() > 1) {
        // Chosen from the event loop: an item that opens a modal window does not hold up the answer.
        if (auto* item = form_.findChild<QAction*>(QString::fromStdString(lines[1])))
            QTimer::singleShot(0, item, &QAction::trigger);
    } else if (command == "rename tile" && id > 0 && lines.size() > 2) {
        // Needs both an id and a new name; shorter requests are ignored.
        RenameTile(desk, id, lines[2]);
    } else if (command == "delete ne" && id > 0 && LocateCurrentNE(desk, id)) {
        // The name is read from NESearch once LocateCurrentNE has succeeded for this id, and
        // before anything is deleted.
        const std::string name = desk.Data().NESearch.FieldByName("ne_long_name").AsString();
        // The list starts with the NE itself and its descendants are collected onto it, so
        // DeleteNEs is given the whole subtree.
        std::vector<int> list(1, id);
        CollectSubtreeIds(desk, id, list);
        DeleteNEs(desk, list, name);
    }
}

std::optional<std::string> TTestControl::Answer(const std::string& item)
{
    const TDeskViewSet& views = form_.ViewSet();
    // Bench and page answer captions, tile list and spill tiles answer grid names; an item
    // matching no test gives no answer.
    if (item == "bench")
        return Joined(Captions(&views.Bench(), views.BenchItems().Count()));
    // The page answers only while the desktop has grid data; otherwise the item falls through the
    // later tests and gets no answer.
    if (item == "page" && views.Desktop().GridData)
        return Joined(Captions(views.Desktop().ItemsView, views.Desktop().GridData->Count()));
    if (item == "tile list")
        return Joined(Names(views.Cabinets().CabGridTiles));
    if (item == "spill tiles")
        return Joined(Names(views.Spill().SpillGridTiles));
    const std::string label = "label ";
    // rfind at position 0 tests for the prefix; the rest is the label's object name, e.g. "label
    // Version" looks up the label named Version.
    if (item.rfind(label, 0) == 0) {
        const auto* shown = form_.findChild<QLabel*>(QString::fromStdString(item.substr(label.size())));
        if (!shown)
            return std::nullopt;
        return shown->isVisible() ? shown->text().toStdString() : std::string();
    }
    const std::string spillLine = "spill line ";
    if (item.rfind(spillLine, 0) == 0) {
        const std::optional<int> line = Number(item.substr(spillLine.size()));
        if (!line || *line < 1 || *line > 5)
            return std::nullopt;
        // Line n is slot n-1; its title is the first entry, and its tile names follow.
        const views::TSpillLineWidgets& widgets = views.Spill().Lines[static_cast<size_t>(*line - 1)];
        return Joined(Names(widgets.FileList, {widgets.Title->text().toStdString()}));
    }
    return std::nullopt;
}
