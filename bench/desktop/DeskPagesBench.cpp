// A desktop page of 500 items of every kind (files and folders of the page's
// folder, tiles, NEs) with its picture file, in a store whose other pages
// hold 2,000 more items: loaded and drawn as a change of tab shows it, and
// saved as a change of tab stores it. Goals: load under 300 ms, save under 100 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/BitmapList.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "desktop/ui/views/DeskPageView.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 500;
constexpr int kOtherItems = 2000;
constexpr int kPageId = 100;

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::exit(1);
    }
}

// The page "Big" with its items and picture file; other pages' items around them.
void FillStore(platform::db::TSession& session, const fs::path& start)
{
    for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"})
        session.OpenDatabase(alias);
    sqlite3* db = session.Handle();
    const fs::path folder = start / "My Pages" / "Big";
    fs::create_directories(folder);
    Exec(db, "BEGIN");
    Exec(db, "INSERT INTO \"KelvoDesktop\".\"DeskPages\" (\"Id\",\"Page_Name\",\"Order\") VALUES (100,'Big',1)");
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"KelvoDesktop\".\"DeskItems\" (\"Id\",\"Left\",\"Top\",\"Width\",\"Height\","
                       "\"Parent_Page\",\"Obj_Type\",\"Alias\",\"Location\",\"Image_Ref\") VALUES (?,?,?,48,48,?,?,?,?,?)",
                       -1, &item, nullptr);
    desktop::components::TBitmapList pictures;
    for (int i = 0; i < kItems + kOtherItems; ++i) {
        const bool ours = i < kItems;
        const int kind = 1 + i % 4;
        std::string location = std::to_string(1000 + i);
        if (kind == dkFile) {
            location = (folder / ("file " + std::to_string(i) + ".txt")).string();
            if (ours)
                std::fclose(std::fopen(location.c_str(), "w"));
        } else if (kind == dkFolder) {
            location = (folder / ("folder " + std::to_string(i))).string() + "/";
            if (ours)
                fs::create_directories(location);
        }
        const std::string caption = "Item " + std::to_string(i) + (i % 7 == 0 ? " with a caption long enough to wrap" : "");
        sqlite3_bind_int(item, 1, 1000 + i);
        sqlite3_bind_int(item, 2, 10 + (i % 25) * 60);
        sqlite3_bind_int(item, 3, 10 + (i / 25) * 70);
        sqlite3_bind_int(item, 4, ours ? kPageId : 200 + i % 5);
        sqlite3_bind_int(item, 5, kind);
        sqlite3_bind_text(item, 6, caption.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 7, location.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 8, ours ? kItems - 1 - i : i);  // stored in the reverse of the picture order
        sqlite3_step(item);
        sqlite3_reset(item);
        if (ours) {
            QImage picture(48, 48, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i % 360, 200, 200));
            pictures.Add(picture);
        }
    }
    sqlite3_finalize(item);
    Exec(db, "UPDATE \"KelvoDesktop\".\"DeskMisc\" SET \"NextId\" = 5000");
    Exec(db, "COMMIT");
    SavePageImageList(pictures, (start / "Big.deskimages1028").string());
}

// A store in a temp start folder, opened for the benchmarks of one run.
struct PageStore {
    PageStore()
    {
        root = fs::temp_directory_path() / ("kelvo-pages-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        {
            platform::db::TSession fill;
            fill.SetInstallRoot(root.string());
            fill.SetPrivateDir((root / "private-fill").string());
            FillStore(fill, root);
        }
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        desk = std::make_unique<TDesktop>(session);
        desk->SetStartFolder(root.string());
        desk->Data().OpenStore();
    }
    ~PageStore()
    {
        desk.reset();
        fs::remove_all(root);
    }
    fs::path root;
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
};

void BM_LoadAndDrawPage500(benchmark::State& state)
{
    PageStore store;
    QWidget panel;
    panel.resize(1400, 900);
    QWidget background(&panel);
    TDeskItemModel page(0);
    TDeskPageView view(*store.desk, page, &panel, &background, nullptr);
    panel.show();
    for (auto _ : state) {
        LoadDesktopPage(*store.desk, page, "Big");
        if (page.Count() != kItems || page.Pictures().Count() != kItems || !view.Control(kItems))
            state.SkipWithError("the page's items are not all drawn");
        state.PauseTiming();
        page.Clear();  // the controls go with the next turn of the event loop
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndDrawPage500)->Unit(benchmark::kMillisecond);

void BM_SavePage500(benchmark::State& state)
{
    PageStore store;
    TDeskItemModel page(0);
    LoadDesktopPage(*store.desk, page, "Big");
    int step = 0;
    for (auto _ : state) {
        // An arrow-key move of every item, written by the page's save.
        for (int row = 1; row <= page.Count(); ++row)
            page.SetBounds(row, page.Item(row).Bounds.translated(++step % 2 ? 12 : -12, 0));
        SaveDesktopPage(*store.desk, page, "Big");
    }
    if (page.Count() != kItems)
        state.SkipWithError("the page lost items");
}
BENCHMARK(BM_SavePage500)->Unit(benchmark::kMillisecond);

}  // namespace
