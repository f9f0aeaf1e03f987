// A desktop page of 500 items of every kind (files and folders of the page's
// folder, tiles, NEs) and 200 lines between them, with its picture file, in a
// store whose other pages hold 2,000 more items: loaded and drawn (items and
// lines) as a change of tab shows it, and saved as a change of tab stores it.
// Goals: load under 300 ms, save under 30 ms and within three times its floor.
//
// The floor of the save, BM_Floor_Update500RowsInOneTransaction: 500 UPDATEs
// of the items' rows with one prepared statement in one transaction.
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
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "desktop/ui/views/DeskLinesView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 500;
constexpr int kOtherItems = 2000;
constexpr int kLines = 200;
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
    // 200 lines, each from an item to the next but one, anchored right to left.
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"KelvoDesktop\".\"DeskLines\" (\"Id\",\"Parent_Page\",\"Obj_Type\",\"Alias\","
                       "\"FromId\",\"ToId\",\"FromAnchor\",\"ToAnchor\",\"LineColor\") VALUES (?,?,?,'',?,?,4,5,0)",
                       -1, &line, nullptr);
    for (int i = 0; i < kLines; ++i) {
        sqlite3_bind_int(line, 1, 4000 + i);
        sqlite3_bind_int(line, 2, kPageId);
        sqlite3_bind_int(line, 3, i % 3);
        sqlite3_bind_int(line, 4, 1000 + 2 * i);
        sqlite3_bind_int(line, 5, 1000 + 2 * i + 2);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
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
    TDeskLineModel lines;
    TDeskPageView view(*store.desk, page, &panel, &background, nullptr);
    TDeskLinesView linesView(*store.desk, page, lines, &panel, &background);
    panel.show();
    for (auto _ : state) {
        LoadDesktopPage(*store.desk, page, "Big");
        LoadDeskLines(*store.desk, page, lines);
        if (page.Count() != kItems || page.Pictures().Count() != kItems || !view.Control(kItems))
            state.SkipWithError("the page's items are not all drawn");
        if (lines.Count() != kLines || !linesView.Picture(kLines))
            state.SkipWithError("the page's lines are not all drawn");
        state.PauseTiming();
        lines.Clear();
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
    // What the saves wrote reads back as the page shows it.
    TDeskItemModel stored(0);
    LoadDesktopPage(*store.desk, stored, "Big");
    bool same = stored.Count() == page.Count();
    for (int row = 1; same && row <= page.Count(); ++row)
        same = stored.Item(row).Bounds == page.Item(row).Bounds && stored.Item(row).DeskId == page.Item(row).DeskId;
    if (!same)
        state.SkipWithError("the stored page differs from the page saved");
}
BENCHMARK(BM_SavePage500)->Unit(benchmark::kMillisecond);

void BM_Floor_Update500RowsInOneTransaction(benchmark::State& state)
{
    PageStore store;
    // The program's own connection, which holds the desktop tables.
    sqlite3* db = store.session.Handle();
    int step = 0;
    for (auto _ : state) {
        Exec(db, "BEGIN");
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE \"KelvoDesktop\".\"DeskItems\" SET \"Obj_Type\"=?,\"Location\"=?,\"Left\"=?,\"Top\"=?,"
                           "\"Width\"=?,\"Height\"=?,\"Alias\"=?,\"Image_Ref\"=? WHERE \"Id\"=?",
                           -1, &update, nullptr);
        const int shift = ++step % 2 ? 12 : -12;
        for (int i = 0; i < kItems; ++i) {
            const std::string location = std::to_string(1000 + i);
            const std::string caption = "Item " + std::to_string(i);
            sqlite3_bind_int(update, 1, 1 + i % 4);
            sqlite3_bind_text(update, 2, location.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(update, 3, 10 + (i % 25) * 60 + shift);
            sqlite3_bind_int(update, 4, 10 + (i / 25) * 70);
            sqlite3_bind_int(update, 5, 48);
            sqlite3_bind_int(update, 6, 48);
            sqlite3_bind_text(update, 7, caption.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(update, 8, i);
            sqlite3_bind_int(update, 9, 1000 + i);
            if (sqlite3_step(update) != SQLITE_DONE)
                state.SkipWithError("an update failed");
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        Exec(db, "COMMIT");
    }
}
BENCHMARK(BM_Floor_Update500RowsInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
