// Filling the cabinet tree (tree 0, offscreen) with a cabinet of 10,000 NEs
// six levels deep. Goal: under 100 ms a fill.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "bench/support/BenchStore.h"
#include "platform/db/Session.h"
#include "desktop/ui/trees/DeskViews.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNEs = 10000;
// NEs per level below the cabinet (levels 1 to 6); with the cabinet, 10,000.
constexpr int kPerLevel[] = {10, 50, 250, 1000, 3000, 5689};

// One cabinet (id 1) whose NEs spread evenly over the NEs of the level above.
void FillStore(const std::string& root)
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
        std::vector<int> here;
        for (int i = 0; i < kPerLevel[level - 1]; ++i) {
            insert(id, level, above[static_cast<size_t>(i) % above.size()]);
            here.push_back(id++);
        }
        above = std::move(here);
    }
    fill.Finish(id);
}

void BM_FillCabinetTree(benchmark::State& state)
{
    const fs::path root = kelvo::bench::FreshBenchFolder("trees");
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    FillStore(root.string());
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
        for (auto _ : state)
            FillNETree(views, 0, kCabTreeIndex, kNEs, kNEs, false);
        if (tree.ItemCount() != kNEs)
            state.SkipWithError("the tree does not hold every NE");

        SetNETree(views, kCabTreeIndex, nullptr);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FillCabinetTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
