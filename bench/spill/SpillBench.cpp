// Filling the five spill lines of the spill view (offscreen), each with an NE
// of 1,000 tiles whose thumbnails are already made: reading the tiles, the
// thumbnails' sizes, sorting, stacking and laying the grids out. Goal: under
// 120 ms for the five lines on an idle machine.
//
// The floor beside it, BM_Floor_ItemModelFillOfTheSameRows: the same tiles
// read by SQL, their thumbnails' sizes read, and a plain item model per line
// filled with the rows' 16 texts.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QStandardItemModel>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/SpillPage.h"
#include "bench/support/BenchStore.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 5;
// There are five lines of 1,000 tiles each, and both benchmarks check their counts against kLines
// * kTilesPerLine = 5,000.
constexpr int kTilesPerLine = 1000;

// NEs 2..6 under cabinet 1, each with 1,000 tiles (every tenth order holds a
// stack of two), and a thumbnail for every tile.
void FillStore(const std::string& root, const std::string& thumbnails)
{
    platform::db::TSession session;
    // The session gets the bench root as install root and a private-fill folder. TStoreFill then
    // opens the store databases and begins one transaction that Finish commits.
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    sqlite3* db = fill.Db();
    {
        // The block is scoped so that TNERows finalizes its insert statement before the tile
        // inserts run and before the commit.
        kelvo::bench::TNERows nes(db);
        nes.Add(1, "Cabinet", 0, 0);
        for (int ne = 2; ne < 2 + kLines; ++ne)
            nes.Add(ne, "Line NE " + std::to_string(ne), 1, 1);
    }
    // The placeholders are id, parent NE, name, order and stack position. start_time 45000,
    // stop_time 0, the '/docs/' path and file_type 7 are the same for every tile.
    sqlite3_stmt* tile = kelvo::bench::Prepare(db,
                       "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\","
                       "\"start_time\",\"stop_time\",\"file_long_name\",\"file_path\",\"file_type\",\"Order\","
                       "\"StackPosition\") VALUES (?,?,45000,0,?,'/docs/',7,?,?)");
    // The picture is encoded to JPEG once, and each tile's thumbnail is a file copy of it.
    QImage picture(200, 150, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    const std::string first = thumbnails + "model.jpg";
    SaveJpegFile(picture, first);
    // Tile ids run across all lines: NE 2 gets 100..1099 and NE 6 gets 4100..5099. That leaves id
    // at 5100 for Finish.
    int id = 100;
    for (int ne = 2; ne < 2 + kLines; ++ne) {
        for (int i = 0; i < kTilesPerLine; ++i, ++id) {
            const std::string name = "Tile " + std::to_string(i) + ".doc";
            // For example, i = 8 gets order 9 at position 1 and i = 9 gets order 9 at position 2.
            // Each 1,000 tiles therefore hold 900 orders, 100 of them stacks of two.
            const int order = i % 10 == 9 ? i : i + 1;  // every tenth tile joins the stack of the one before
            sqlite3_bind_int(tile, 1, id);
            sqlite3_bind_int(tile, 2, ne);
            // SQLITE_TRANSIENT makes SQLite copy the text, since name goes out of scope after each
            // tile.
            sqlite3_bind_text(tile, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(tile, 4, order);
            sqlite3_bind_int(tile, 5, i % 10 == 9 ? 2 : 1);
            sqlite3_step(tile);
            sqlite3_reset(tile);
            // Each thumbnail is named by its tile id, which is how the floor finds it with
            // JpegFileSize.
            fs::copy_file(first, thumbnails + std::to_string(id) + ".jpg", fs::copy_options::overwrite_existing);
        }
    }
    sqlite3_finalize(tile);
    fill.Finish(id);
}

void BM_FillFiveSpillLines(benchmark::State& state)
{
    const fs::path root = kelvo::bench::FreshBenchFolder("spill");
    fs::create_directories(root / "config");
    fs::create_directories(root / "Thumbnails");
    // XDG_CONFIG_HOME is pointed into the bench folder before the store is filled and the desktop
    // is made, so config is read and written there.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    FillStore(root.string(), (root / "Thumbnails").string() + "/");
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        desk.SetStartFolder(root.string());
        desk.Data().OpenStore();
        // The lambda reads desk.ThumbnailsFolder each time it is called, not once here.
        TMediaPreviewQueue previews([&] { return desk.ThumbnailsFolder; }, {});
        TDeskViews views(desk);
        views::TSpillPage page(desk, views, previews);
        page.resize(1200, 700);
        // The page is sized and shown (offscreen) before timing, so the grids lay out at a width
        // of 1200.
        page.show();
        for (auto _ : state) {
            for (int line = 1; line <= kLines; ++line)
                page.FillSpillLine(line + 1, line, true);
            page.ArrangeSpillLines();
        }
        int shown = 0;
        // Each list's RowCount is taken less one. For example, 901 file rows and 201 stack rows
        // give 900 + 200 - 200/2 = 1,000 tiles for the line.
        for (int line = 1; line <= kLines; ++line)
            shown += page.Lines[line - 1].FileList->RowCount() - 1 + page.Lines[line - 1].StackList->RowCount() - 1 -
                     (page.Lines[line - 1].StackList->RowCount() - 1) / 2;
        state.counters["tiles"] = shown;
        if (shown != kLines * kTilesPerLine)
            state.SkipWithError("the lines do not show every tile");
    }
    fs::remove_all(root);
}
// Only the aggregates are reported, not every repetition.
BENCHMARK(BM_FillFiveSpillLines)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

void BM_Floor_ItemModelFillOfTheSameRows(benchmark::State& state)
{
    const fs::path root = kelvo::bench::FreshBenchFolder("spill-floor");
    fs::create_directories(root / "Thumbnails");
    const std::string thumbnails = (root / "Thumbnails").string() + "/";
    std::string file;
    {
        FillStore(root.string(), thumbnails);
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        // This session is only used to get the store's file name. It ends with the block, before
        // the file is opened again read-only.
        file = session.DatabaseFileName("KelvoCabinets");
    }
    sqlite3* db = nullptr;
    // The store is read directly through SQLite, with no desktop, which is the floor that the
    // spill page is measured against.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the store cannot be read");
        sqlite3_close(db);
        return;
    }
    int shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (int ne = 2; ne < 2 + kLines; ++ne) {
            // The statement is prepared for each NE inside the timed loop, so preparing is part of
            // the floor's cost. The table is named without a schema because the file is opened on
            // its own.
            sqlite3_stmt* q = kelvo::bench::Prepare(
                db, "SELECT \"ID\", \"Parent_id\", \"file_type\", \"file_long_name\", \"file_path\", "
                    "\"File_Settings\", \"start_time\", \"Order\", \"StackPosition\" "
                    "FROM \"Address_File_Association\" WHERE \"Parent_id\" = ? AND \"stop_time\" = 0 "
                    "ORDER BY \"Order\", \"StackPosition\"");
            sqlite3_bind_int(q, 1, ne);
            // The model has 16 columns, matching the 16 items appended per row.
            QStandardItemModel model(0, 16);
            const auto text = [q](int col) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, col)),
                                         sqlite3_column_bytes(q, col));
            };
            while (sqlite3_step(q) == SQLITE_ROW) {
                const QString id = QString::number(sqlite3_column_int(q, 0));
                // Each row reads its thumbnail's size from the file named by the tile id, as the
                // spill page needs sizes for layout.
                const QSize size = JpegFileSize(thumbnails + id.toStdString() + ".jpg");
                QList<QStandardItem*> row;
                row.reserve(16);
                // Order and stack position are zero-padded to 10 and 4 digits, so order 9 at
                // position 2 becomes "0000000009-0002" and text order matches numeric order.
                row << new QStandardItem(id) << new QStandardItem(QString::number(sqlite3_column_int(q, 1)))
                    << new QStandardItem(QStringLiteral("0"))
                    << new QStandardItem(QString::number(sqlite3_column_int(q, 2))) << new QStandardItem(text(3))
                    << new QStandardItem(QStringLiteral("Line NE")) << new QStandardItem(text(4) + text(3))
                    << new QStandardItem(text(5)) << new QStandardItem << new QStandardItem << new QStandardItem
                    << new QStandardItem(QString::number(sqlite3_column_double(q, 6)))
                    << new QStandardItem(QString("%1-%2").arg(sqlite3_column_int(q, 7), 10, 10, QChar('0'))
                                             .arg(sqlite3_column_int(q, 8), 4, 10, QChar('0')))
                    << new QStandardItem(QStringLiteral("doc")) << new QStandardItem(QString::number(size.width()))
                    << new QStandardItem(QString::number(size.height()));
                model.appendRow(row);
            }
            sqlite3_finalize(q);
            // The model is destroyed at the end of each NE, and its items go with it, so that
            // teardown is timed too.
            shown += model.rowCount();
        }
    }
    sqlite3_close(db);
    fs::remove_all(root);
    // shown is reset at the start of each iteration, so it holds the count of the last one.
    state.counters["tiles"] = shown;
    if (shown != kLines * kTilesPerLine)
        state.SkipWithError("the floor did not read every tile");
}
BENCHMARK(BM_Floor_ItemModelFillOfTheSameRows)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

}  // namespace
