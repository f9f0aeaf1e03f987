// A folder dropped on an NE tree: 50 folders of 20 files each, two levels
// deep. Listing the whole tree runs away from the window's thread; making its
// 50 NEs and 1,000 tiles in one transaction runs on it and must stay under
// 200 ms. Also 20 files dropped on the bench as shortcuts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FolderTreeImport.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/ShellDrops.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

// kFolders counts every folder made under Drop, top-level and nested alike, so the listing and
// import checks expect kFolders * kFilesPerFolder = 1,000 files.
constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 20;

// Makes an empty file at the path, truncating one that is already there.
void Touch(const fs::path& file) { std::fclose(std::fopen(file.c_str(), "w")); }

// A store in a temp start folder and the dropped tree beside it.
struct DropStore {
    DropStore()
    {
        // The folder name carries the process id, and remove_all clears whatever an earlier run
        // with the same id left behind.
        root = fs::temp_directory_path() / ("kelvo-shelldrops-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Drop/ (files), with 10 folders of 4 sub-folders each, every folder with its files.
        tree = root / "outside" / "Drop";
        for (int f = 0; f < kFolders; ++f) {
            // Folders 0..9 sit directly under Drop, and f = 10..49 goes under "folder f%10" as
            // "sub f". For example, f = 23 lands in "folder 3/sub 23", so each top folder gets
            // four subs.
            const fs::path folder = f < 10 ? tree / ("folder " + std::to_string(f))
                                           : tree / ("folder " + std::to_string(f % 10)) / ("sub " + std::to_string(f));
            fs::create_directories(folder);
            // n % 3 == 0 makes a .doc file (n = 0, 3, …, 18, so seven per folder), and every other
            // n makes a .txt file.
            for (int n = 0; n < kFilesPerFolder; ++n)
                Touch(folder / ("document " + std::to_string(n) + (n % 3 ? ".txt" : ".doc")));
        }
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        desk = std::make_unique<TDesktop>(session);
        desk->SetStartFolder(root.string());
        // BenchFolder ends with a slash, and the shortcut benchmark uses it as its drop folder.
        desk->BenchFolder = (root / "My Bench").string() + "/";
        desk->Data().OpenStore();
        // The returned id is kept as the parent under which each import iteration makes its Target
        // NE.
        cabinet = AppendNE(*desk, "Cabinet", 0, 0);
    }
    ~DropStore()
    {
        // The desktop is released before remove_all, so it is taken down while its store files
        // still exist.
        desk.reset();
        fs::remove_all(root);
    }
    fs::path root;
    fs::path tree;
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
    int cabinet = 0;
};

void BM_ListDroppedTree(benchmark::State& state)
{
    DropStore store;
    for (auto _ : state) {
        // The store is built once outside the loop, so only the collect-and-walk listing is timed,
        // and each iteration starts a new plan.
        TFolderTreePlan plan = CollectDroppedPaths({store.tree.string()}, 1);
        WalkSubFolders(plan);
        if (plan.Files.size() != kFolders * kFilesPerFolder)
            state.SkipWithError("the tree was not listed whole");
    }
}
BENCHMARK(BM_ListDroppedTree)->Unit(benchmark::kMillisecond);

void BM_CreateImportedTree1000Tiles(benchmark::State& state)
{
    DropStore store;
    // The tree is listed once here, so the timed part of each iteration is only
    // CreateImportedTree.
    TFolderTreePlan plan = CollectDroppedPaths({store.tree.string()}, 1);
    WalkSubFolders(plan);
    for (auto _ : state) {
        // A fresh Target NE is made for each iteration with timing paused, so every import goes
        // under its own parent and that set-up is left out of the time.
        state.PauseTiming();
        const int parent = AppendNE(*store.desk, "Target", 1, store.cabinet);
        state.ResumeTiming();
        const TTreeImportResult made = CreateImportedTree(*store.desk, plan, parent, true, false);
        // The check expects 1,000 tiles and kFolders + 1 = 51 NEs.
        if (made.Tiles.size() != kFolders * kFilesPerFolder || made.NEs.size() != kFolders + 1)
            state.SkipWithError("the import was not made whole");
    }
}
BENCHMARK(BM_CreateImportedTree1000Tiles)->Unit(benchmark::kMillisecond);

void BM_Drop20FilesOnTheBenchAsShortcuts(benchmark::State& state)
{
    DropStore store;
    TShellDropRequest request;
    // These are the 20 files of "folder 0", named exactly as the constructor made them.
    for (int n = 0; n < 20; ++n)
        request.Paths.push_back((store.tree / "folder 0" / ("document " + std::to_string(n) + (n % 3 ? ".txt" : ".doc"))).string());
    request.Mode = TShellDropMode::Shortcut;
    request.RowWidth = 1200;
    request.Folder = store.desk->BenchFolder;
    for (auto _ : state) {
        // The bench model is made inside the loop, so its construction is timed along with each
        // drop.
        TDeskItemModel bench(BenchPageId);
        const TShellDropResult result = DropShellFiles(*store.desk, bench, request);
        if (result.Rows.size() != 20)
            state.SkipWithError("not every file was dropped");
    }
}
BENCHMARK(BM_Drop20FilesOnTheBenchAsShortcuts)->Unit(benchmark::kMillisecond);

}  // namespace
