// Filling the cabinet tree (tree 0, offscreen) with a cabinet of 1,000,
// 10,000 and 100,000 NEs six levels deep. Goal: under 100 ms a fill at 10,000,
// and a time per NE that does not grow faster than n log n (the per_item
// counter at the three sizes, over fills after the first; the first fill's
// time is the counter first_fill_ms).
//
// The floor, BM_Floor_PlainTreeOfTheSameNEs: the same NEs read by SQL in the
// NE table's index order and put into a plain QTreeWidget of the same shape,
// the deepest one shown and selected.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "bench/support/BenchStore.h"
#include "bench/support/PerItem.h"
#include "platform/db/Session.h"
#include "desktop/ui/trees/DeskViews.h"

namespace fs = std::filesystem;

namespace {

// NEs per level below the cabinet (levels 1 to 6) in 10,000: each size has
// the same shape, the last level taking what the others leave.
constexpr int kPerLevelIn10000[] = {10, 50, 250, 1000, 3000, 5689};

// One cabinet (id 1) of `nes` NEs whose NEs spread evenly over the NEs of the level above.
void FillStore(const std::string& root, int nes)
{
    platform::db::TSession session;
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    kelvo::bench::TNERows rows(fill.Db());
    auto insert = [&](int id, int level, int parent) { rows.Add(id, "NE " + std::to_string(id), level, parent); };
    int id = 1;
    insert(id, 0, 0);
    std::vector<int> above{id++};
    for (int level = 1; level <= 6; ++level) {
        const int count = level < 6 ? std::max(1, kPerLevelIn10000[level - 1] * (nes / 1000) / 10) : nes - id + 1;
        std::vector<int> here;
        for (int i = 0; i < count; ++i) {
            insert(id, level, above[static_cast<size_t>(i) % above.size()]);
            here.push_back(id++);
        }
        above = std::move(here);
    }
    fill.Finish(id);
}

void BM_FillCabinetTree(benchmark::State& state)
{
    const int nes = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("trees");
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    FillStore(root.string(), nes);
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        desk.Data().OpenStore();
        // No tile list: the tile grids are not ready, so the fill's tile list stays as it is.
        TDeskViews views(desk);
        desktop::components::TKelvoTreeView tree;
        tree.resize(300, 600);
        SetNETree(views, kCabTreeIndex, &tree);

        // The deepest NE asked for: the fill climbs to the cabinet and opens the way down to it.
        // The first fill reads the NE table and grows the heap; it is timed on its own.
        const auto first = std::chrono::steady_clock::now();
        FillNETree(views, 0, kCabTreeIndex, nes, nes, false);
        state.counters["first_fill_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        for (auto _ : state)
            FillNETree(views, 0, kCabTreeIndex, nes, nes, false);
        if (tree.ItemCount() != nes)
            state.SkipWithError("the tree does not hold every NE");
        kelvo::bench::SetPerItem(state, nes);

        SetNETree(views, kCabTreeIndex, nullptr);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FillCabinetTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Floor_PlainTreeOfTheSameNEs(benchmark::State& state)
{
    const int nes = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("trees-floor");
    std::string file;
    {
        FillStore(root.string(), nes);
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        file = session.DatabaseFileName("KelvoCabinets");
    }
    sqlite3* db = kelvo::bench::OpenReadOnly(file);
    if (!db) {
        state.SkipWithError("the store cannot be read");
        return;
    }
    QTreeWidget tree;
    tree.resize(300, 600);
    int items = 0;
    for (auto _ : state) {
        tree.clear();
        sqlite3_stmt* q = kelvo::bench::Prepare(
            db, "SELECT \"ID\", \"Parent_Id\", \"ne_long_name\" FROM \"Address\" "
                "WHERE \"stop_time\" = 0 ORDER BY \"Parent_Id\", \"ID\"");
        std::unordered_map<int, QTreeWidgetItem*> byId;
        std::vector<std::pair<int, QTreeWidgetItem*>> made;
        while (sqlite3_step(q) == SQLITE_ROW) {
            auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(q, 2)), sqlite3_column_bytes(q, 2))));
            byId[sqlite3_column_int(q, 0)] = item;
            made.emplace_back(sqlite3_column_int(q, 1), item);
        }
        sqlite3_finalize(q);
        // Children under their parents out of the view, then the root into it.
        QTreeWidgetItem* top = nullptr;
        for (auto& [parent, item] : made) {
            if (const auto it = byId.find(parent); it != byId.end())
                it->second->addChild(item);
            else
                top = item;
        }
        if (!top) {
            state.SkipWithError("no cabinet");
            break;
        }
        tree.addTopLevelItem(top);
        QTreeWidgetItem* deepest = byId[nes];
        tree.scrollToItem(deepest);
        tree.setCurrentItem(deepest);
        items = static_cast<int>(made.size());
    }
    sqlite3_close(db);
    fs::remove_all(root);
    if (items != nes)
        state.SkipWithError("the floor did not read every NE");
    kelvo::bench::SetPerItem(state, nes);
}
BENCHMARK(BM_Floor_PlainTreeOfTheSameNEs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
