// A desktop page of 500 items joined by 500 lines: 50 selected items moved by
// one arrow step, each item's lines re-created with new rows in DeskLines;
// then the same with the page on screen: the item controls and line pictures
// follow and the page is painted again. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItemMoves.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/views/DeskLinesView.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 500;
constexpr int kMoved = 50;

// A store in a temp start folder with the page "Lines": 500 items in a grid of
// 25 columns, every other item joined to the one below and each to the next
// one, 500 lines in all.
struct LinesStore {
    LinesStore()
    {
        root = fs::temp_directory_path() / ("kelvo-lines-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "My Pages" / "Lines");
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        desk = std::make_unique<TDesktop>(session);
        desk->SetStartFolder(root.string());
        desk->Data().OpenStore();
        SaveDesktopPage(*desk, page, "Lines");
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        platform::db::TTransaction transaction(session);
        for (int i = 0; i < kItems; ++i) {
            TDeskItem item;
            item.Kind = dkNE;
            item.Location = std::to_string(1000 + i);
            item.Caption = "Item " + std::to_string(i);
            item.Bounds = QRect(10 + (i % 25) * 60, 10 + (i / 25) * 70, 48, 48);
            SaveDeskItem(*desk, page, page.Append(item, picture), true);
        }
        for (int i = 1; i + 25 <= kItems && lines.Count() < kItems / 2; i += 2)
            ConnectDeskItems(*desk, page, lines, page.Item(i).DeskId, page.Item(i + 25).DeskId, dlStraight);
        for (int i = 1; i < kItems && lines.Count() < kItems; ++i)
            ConnectDeskItems(*desk, page, lines, page.Item(i).DeskId, page.Item(i + 1).DeskId, dlEndHead);
        transaction.Commit();
    }
    ~LinesStore()
    {
        desk.reset();
        fs::remove_all(root);
    }
    fs::path root;
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
    TDeskItemModel page{0};
    TDeskLineModel lines;
};

void BM_ArrowMove50ItemsWithLines(benchmark::State& state)
{
    LinesStore store;
    if (store.lines.Count() != kItems)
        state.SkipWithError("the page does not have its 500 lines");
    std::vector<int> selected;
    for (int row = 1; row <= kItems; row += kItems / kMoved)
        selected.push_back(row);
    bool right = true;
    for (auto _ : state) {
        ArrowMoveDeskItems(*store.desk, store.page, &store.lines, selected, right ? TArrowKey::Right : TArrowKey::Left, 12);
        right = !right;
    }
    if (store.lines.Count() != kItems || ReadDeskLines(*store.desk, store.page.PageId()).size() != kItems)
        state.SkipWithError("lines were lost");
}
BENCHMARK(BM_ArrowMove50ItemsWithLines)->Unit(benchmark::kMillisecond);

void BM_ArrowMove50ItemsWithLinesDrawn(benchmark::State& state)
{
    LinesStore store;
    QWidget panel;
    panel.resize(1600, 2400);
    QWidget background(&panel);
    background.resize(panel.size());
    TDeskItemsView items(*store.desk, store.page, &panel);
    TDeskLinesView lines(*store.desk, store.page, store.lines, &panel, &background);
    // The items drawn as a page load draws them.
    store.page.Reset(std::vector<TDeskItem>(store.page.Items()));
    panel.show();
    if (store.lines.Count() != kItems || panel.findChildren<TDeskLinePicture*>().size() != kItems)
        state.SkipWithError("the page does not show its 500 lines");
    std::vector<int> selected;
    for (int row = 1; row <= kItems; row += kItems / kMoved)
        selected.push_back(row);
    bool right = true;
    for (auto _ : state) {
        const std::vector<int> moved = ArrowMoveDeskItems(*store.desk, store.page, &store.lines, selected,
                                                          right ? TArrowKey::Right : TArrowKey::Left, 12);
        for (int row : moved)
            LayoutDeskItemCaption(items.Control(row));
        // The pictures of the lines made again are freed, and the page painted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel.repaint();
        right = !right;
    }
    if (panel.findChildren<TDeskLinePicture*>().size() != kItems)
        state.SkipWithError("line pictures were lost or left over");
}
BENCHMARK(BM_ArrowMove50ItemsWithLinesDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
