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
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "platform/db/Session.h"
#include "desktop/ui/trees/DeskViews.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNEs = 10000;
// NEs per level below the cabinet (levels 1 to 6); with the cabinet, 10,000.
constexpr int kPerLevel[] = {10, 50, 250, 1000, 3000, 5689};

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::exit(1);
    }
}

// One cabinet (id 1) whose NEs spread evenly over the NEs of the level above.
void FillStore(const std::string& root)
{
    platform::db::TSession session;
    session.SetInstallRoot(root);
    session.SetPrivateDir(root + "/private-fill");
    for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"})
        session.OpenDatabase(alias);
    sqlite3* db = session.Handle();
    Exec(db, "BEGIN");
    sqlite3_stmt* ne = nullptr;
    const char* sql = "INSERT INTO \"KelvoCabinets\".\"Address\" (\"ID\",\"start_time\",\"stop_time\","
                      "\"ne_long_name\",\"Published\",\"level\",\"Locked\",\"Parent_Id\",\"CabPosition\") "
                      "VALUES (?,45000,0,?,1,?,0,?,0)";
    sqlite3_prepare_v2(db, sql, -1, &ne, nullptr);
    auto insert = [&](int id, int level, int parent) {
        const std::string name = "NE " + std::to_string(id);
        sqlite3_bind_int(ne, 1, id);
        sqlite3_bind_text(ne, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ne, 3, level);
        sqlite3_bind_int(ne, 4, parent);
        sqlite3_step(ne);
        sqlite3_reset(ne);
    };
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
    sqlite3_finalize(ne);
    Exec(db, "UPDATE \"KelvoMisc\".\"Misc\" SET \"TimeStamp\" = " + std::to_string(id));
    Exec(db, "COMMIT");
}

class NoWindow : public TCabinetsHost {
public:
    void ProcessMessages() override {}
    int CabinetTabCount() override { return 0; }
    int CabinetTabIndex() override { return -1; }
    void SetCabinetTabIndex(int) override {}
    void AddCabinetTab(const std::string&) override {}
    void SetCabinetTabCaption(int, const std::string&) override {}
    void ClearCabinetTabs() override {}
    void SetTileListTitleTag(int) override {}
    void SetSpillTitleTag(int, int) override {}
    void SetButtonUpOneLevelTag(int) override {}
    void ClearCabMemo() override {}
    void SetTreePopup(desktop::components::TKelvoTreeView*, bool) override {}
    void EnableTreeDropTarget(int, bool) override {}
    int NotebookPage() override { return 2; }
    void SwitchView(int) override {}
    void NETreeClick(desktop::components::TKelvoTreeView*) override {}
    void FillTileGrid(int, int) override {}
    void SetTileGridsReady(bool) override {}
    int AskDependants() override { return 0; }
};

void BM_FillCabinetTree(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("kelvo-trees-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    FillStore(root.string());
    {
        NoWindow host;
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        desk.Data().OpenStore();
        DeskViews(desk).CabinetsHostOfWindow = &host;
        desktop::components::TKelvoTreeView tree;
        tree.resize(300, 600);
        SetNETree(desk, kCabTreeIndex, &tree);

        // The deepest NE asked for: the fill climbs to the cabinet and opens the way down to it.
        for (auto _ : state)
            FillNETree(desk, 0, kCabTreeIndex, kNEs, kNEs, false);
        if (tree.ItemCount() != kNEs)
            state.SkipWithError("the tree does not hold every NE");

        SetNETree(desk, kCabTreeIndex, nullptr);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FillCabinetTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
