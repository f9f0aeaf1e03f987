/*
 * Builds the real cabinet and spill pages on the fixture's store inside a stacked notebook,
 * installs their trees, and connects the views' and store's signals to the recording members the
 * tests read. Answers to the dependants dialog come from a queue as soon as it shows, so no test
 * blocks in its modal loop. The remaining helpers read state back: NE trees by index, tab
 * captions, NE rows, row counts and nested tree dumps.
 */
#include "desktop/ui/trees/tests/TreesFixture.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/views/Dependants.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

namespace {

// Runs `answer` once a dialog has shown and its modal loop runs.
class TAnswerWhenShown : public QObject {
public:
    // Parented to the dialog, so it is deleted with it.
    TAnswerWhenShown(QWidget* dialog, std::function<void()> answer) : QObject(dialog), answer_(std::move(answer))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The zero-length timer is bound to the dialog, so the answer runs after the show event is
        // handled and is dropped if the dialog is destroyed first.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, watched, answer_);
        // Returning false lets the dialog handle every event as usual.
        return false;
    }

private:
    std::function<void()> answer_;
};

}  // namespace

TreesFixture::TreesFixture()
{
    deskViews_ = std::make_unique<TDeskViews>(Desk());
    deskViews_->TileGridsReady = true;
    // The thumbnail folder is read from the desktop at each call rather than once here; the second
    // callback ignores its path.
    previews = std::make_unique<TMediaPreviewQueue>([this] { return Desk().ThumbnailsFolder; },
                                                    [](const std::string&) {});
    notebook = std::make_unique<QStackedWidget>();
    cabinets = new views::TCabinetPage(Desk(), *deskViews_);
    spill = new views::TSpillPage(Desk(), *deskViews_, *previews);
    otherPage = new QWidget;
    // otherPage is added first, so it stays the notebook's current page until
    // ShowCabinetView(true); the notebook takes ownership of all three pages.
    for (QWidget* page : {otherPage, static_cast<QWidget*>(cabinets), static_cast<QWidget*>(spill)})
        notebook->addWidget(page);
    cabinets->BuildCommandArea(otherPage);
    cabinets->InstallTrees(drags);
    spill->InstallTrees(drags);
    // The five line trees, indices 1 to 5 of the NE tree table, are also attached to the cabinet
    // page.
    for (int line = 1; line <= 5; ++line)
        cabinets->AttachTree(NETree(*deskViews_, line));

    QObject::connect(cabinets, &views::TCabinetPage::SwitchViewRequested, cabinets,
                     [this](ViewId view) { switchedTo.push_back(view); });
    QObject::connect(deskViews_.get(), &TDeskViews::TileListFilled, cabinets,
                     [this](int neId) { tileListFills.push_back(neId); });
    // The question about an NE's children is answered with its own buttons.
    cabinets->Dependants = new TDependants(cabinets);
    // Each showing pops one answer; an empty queue rejects, as cancel. With answers {2}, the first
    // ask checks option 2 and clicks OK, the second rejects, and dependantsAsked ends at 2.
    new TAnswerWhenShown(cabinets->Dependants, [this] {
        ++dependantsAsked;
        TDependants& dialog = *cabinets->Dependants;
        if (dependantsAnswers.empty()) {
            dialog.reject();
            return;
        }
        dialog.Option(dependantsAnswers.front())->setChecked(true);
        dependantsAnswers.pop_front();
        dialog.OKButton->click();
    });

    DeskItemsFollowStore(Desk(), deskItems);
    DeskItemsFollowStore(Desk(), benchItems);
    for (TDeskItemModel* items : {&deskItems, &benchItems})
        QObject::connect(items, &TDeskItemModel::ItemChanged, items,
                         [this, bench = items == &benchItems](int row) { captionChanges.emplace_back(bench, row); });
    QObject::connect(&Desk().Events(), &TStoreEvents::MyBenchCreated, &benchItems,
                     [this](int id) { MoveBenchTilesToMyBench(Desk(), benchItems, id); });
    QObject::connect(&Desk().Events(), &TStoreEvents::NERenamed, &benchItems,
                     [this](int id, const std::string& name) { renamedNEs.emplace_back(id, name); });
}

TreesFixture::~TreesFixture()
{
    // The views go before the shared state they were handed.
    notebook.reset();
}

TKelvoTreeView& TreesFixture::Tree(int index)
{
    // Throws rather than dereferencing null when no tree exists for the index.
    TKelvoTreeView* tree = NETree(*deskViews_, index);
    if (!tree)
        throw std::out_of_range("no NE tree " + std::to_string(index));
    return *tree;
}

std::vector<std::string> TreesFixture::Tabs()
{
    std::vector<std::string> tabs;
    for (int i = 0; i < cabinets->TabControlCabinets->count(); ++i)
        tabs.push_back(cabinets->TabControlCabinets->tabText(i).toStdString());
    return tabs;
}

void TreesFixture::ShowCabinetView(bool shown) { notebook->setCurrentWidget(shown ? cabinets : otherPage); }

std::pair<int, int> TreesFixture::CabinetTileList()
{
    return {cabinets->TileList.NE, cabinets->TileList.Tree};
}

void TreesFixture::TriggerOn(QAction* item, TKelvoTreeView& tree)
{
    cabinets->CurrentNETree = &tree;
    item->trigger();
}

int TreesFixture::AddItem(TDeskItemModel& items, int kind, const std::string& location, const std::string& caption)
{
    TDeskItem item;
    item.Kind = kind;
    item.Location = location;
    item.Bounds = QRect(0, 0, 60, 60);
    item.Caption = caption;
    return items.Append(item, QImage());
}

void TreesFixture::SetNEField(int id, const std::string& field, const platform::db::TValue& value)
{
    auto& ne = Data().NESearch;
    // LocateCurrentNE positions Data().NESearch on the NE's row; an unknown id throws before any
    // edit starts.
    if (!LocateCurrentNE(Desk(), id))
        throw std::runtime_error("no NE " + std::to_string(id));
    ne.Edit();
    ne.FieldByName(field).SetValue(value);
    ne.Post();
}

std::string TreesFixture::NERow(int id)
{
    auto& ne = Data().NESearch;
    // Refreshed first so the row reflects writes made since the table was last read.
    ne.Refresh();
    if (!LocateCurrentNE(Desk(), id))
        return "";
    // An unlocked NE "Shelf" at level 2 under NE 7 reads "Shelf|2|7|open".
    return ne.FieldByName("ne_long_name").AsString() + "|" + std::to_string(ne.FieldByName("level").AsInteger()) + "|"
           + std::to_string(ne.FieldByName("Parent_Id").AsInteger()) + "|"
           + (ne.FieldByName("Locked").AsBoolean() ? "locked" : "open");
}

int TreesFixture::CountRows(platform::db::TTable& table, const std::string& field, int value)
{
    table.Refresh();
    int n = 0;
    // Walks every row, leaving the table's cursor at its end.
    for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName(field).AsInteger() == value)
            ++n;
    return n;
}

namespace {

// Depth first: a node with children becomes Text(child,child), and a leaf adds only its text.
void DumpNode(TTreeNode* node, std::string& out)
{
    out += node->Text().toStdString();
    if (!node->HasChildren())
        return;
    out += "(";
    for (int i = 0; i < node->Count(); ++i) {
        if (i > 0)
            out += ",";
        DumpNode(node->Item(i), out);
    }
    out += ")";
}

}  // namespace

std::string TreesFixture::Dump(TKelvoTreeView& tree)
{
    std::string out;
    // Top-level nodes are joined by ";", so a root A with child B followed by a root C gives
    // "A(B);C".
    for (TTreeNode* top = tree.GetFirstNode(); top; top = top->GetNextSibling()) {
        if (!out.empty())
            out += ";";
        DumpNode(top, out);
    }
    return out;
}

std::string TreesFixture::SelectedText(TKelvoTreeView& tree)
{
    TTreeNode* node = tree.Selected();
    return node ? node->Text().toStdString() : "";
}
