#include "desktop/ui/trees/tests/TreesFixture.h"

#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETreesFollower.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

TreesFixture::TreesFixture()
{
    DeskViews(Desk()).CabinetsHostOfWindow = &host;
    DeskItemsFollowStore(Desk(), host.deskItems);
    DeskItemsFollowStore(Desk(), host.benchItems);
    QObject::connect(&Desk().Events(), &TStoreEvents::MyBenchCreated, &host.benchItems,
                     [this](int id) { MoveBenchTilesToMyBench(Desk(), host.benchItems, id); });
    QObject::connect(&Desk().Events(), &TStoreEvents::NERenamed, &host.benchItems,
                     [this](int id, const std::string& name) { host.renamedNEs.emplace_back(id, name); });
    // The tabs follow the cabinet list as the cabinet view's do.
    QObject::connect(&Desk().Events(), &TStoreEvents::CabinetCreated, &host.benchItems,
                     [this](int, const std::string& name) { host.AddCabinetTab(name); });
    QObject::connect(&Desk().Events(), &TStoreEvents::NERenamed, &host.benchItems,
                     [this](int id, const std::string& name, TChangeOrigin origin) {
                         const int row = Desk().CabGrid.FindRow(1, std::to_string(id), 0);
                         if (origin == TChangeOrigin::ThisCopy && row >= 0 && row < host.CabinetTabCount())
                             host.SetCabinetTabCaption(row, name);
                     });
    for (int i = 0; i < 18; ++i) {
        trees[static_cast<size_t>(i)] = std::make_unique<TKelvoTreeView>();
        SetNETree(Desk(), i, trees[static_cast<size_t>(i)].get());
    }
    // The trees follow the store as the views' trees do.
    std::vector<int> indexes(18);
    for (int i = 0; i < 18; ++i)
        indexes[static_cast<size_t>(i)] = i;
    follower = std::make_unique<TNETreesFollower>(Desk(), std::move(indexes), nullptr);
}

TreesFixture::~TreesFixture()
{
    DeskViews(Desk()).CabinetsHostOfWindow = nullptr;
    DeskViews(Desk()).NETreeTable.fill(nullptr);
}

void TreesFixture::SetNEField(int id, const std::string& field, const platform::db::TValue& value)
{
    auto& ne = Data().NESearch;
    if (!LocateCurrentNE(Desk(), id))
        throw std::runtime_error("no NE " + std::to_string(id));
    ne.Edit();
    ne.FieldByName(field).SetValue(value);
    ne.Post();
}

std::string TreesFixture::NERow(int id)
{
    auto& ne = Data().NESearch;
    ne.Refresh();
    if (!LocateCurrentNE(Desk(), id))
        return "";
    return ne.FieldByName("ne_long_name").AsString() + "|" + std::to_string(ne.FieldByName("level").AsInteger()) + "|"
           + std::to_string(ne.FieldByName("Parent_Id").AsInteger()) + "|"
           + (ne.FieldByName("Locked").AsBoolean() ? "locked" : "open");
}

int TreesFixture::CountRows(platform::db::TTable& table, const std::string& field, int value)
{
    table.Refresh();
    int n = 0;
    for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName(field).AsInteger() == value)
            ++n;
    return n;
}

namespace {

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
