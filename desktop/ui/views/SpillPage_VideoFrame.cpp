// TSpillPage: the video-frame chooser page and its "Change Video Frame" commands.
#include <QAction>

#include <algorithm>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include "desktop/components/StringGrid.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/store/VideoTiles.h"
#include "desktop/ui/views/VideoFramePicker.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Dialogs.h"

namespace views {

using desktop::components::TStringGrid;

namespace {

constexpr int kVideoFrameTilesPage = 0;
constexpr int kVideoFramePage = 2;

}  // namespace

void TSpillPage::BuildVideoFramePage(TMediaPreviewQueue& previews)
{
    VideoFramePicker = new TVideoFramePicker(previews);
    _SpillNotebook->addWidget(VideoFramePicker);

    // The thumbnails' popup until the tile commands' one takes its place (UseTilePopup).
    PopupTileGridSpill = new QMenu(this);
    PopupTileGridSpill->setObjectName("PopupTileGridSpill");
    ChangeVideoFrame = new QAction("Change Video Frame", this);
    ChangeVideoFrame->setObjectName("ChangeVideoFrame");
    PopupTileGridSpill->addAction(ChangeVideoFrame);
    connect(ChangeVideoFrame, &QAction::triggered, this,
            [this] { ChangeVideoFrameClick(Lines[std::clamp(CurrentSpillLine, 1, 5) - 1].FileList); });
    // The stack grid's item: the stack's own file list.
    PopupStackGrid = new QMenu(this);
    PopupStackGrid->setObjectName("PopupStackGrid");
    ChangeVideoFrame3 = PopupStackGrid->addAction("Change Video Frame");
    ChangeVideoFrame3->setObjectName("ChangeVideoFrame3");
    connect(ChangeVideoFrame3, &QAction::triggered, this, [this] { ChangeVideoFrameClick(SpillGridFileList6); });

    // While frames load, nothing starts another fill.
    connect(VideoFramePicker, &TVideoFramePicker::FillingChanged, this, [this](bool filling) {
        ChangeVideoFrame->setEnabled(!filling);
        ChangeVideoFrame3->setEnabled(!filling);
    });
    connect(VideoFramePicker, &TVideoFramePicker::FrameSelected, this, [this] { VideoFrameSelected(); });
    // A tile's new thumbnail, chosen here or made for a video tile, is drawn by the lines.
    connect(&previews, &TMediaPreviewQueue::TileThumbnailChanged, this, [this, &previews](int tileId) {
        SpillThumbnailChanged(tileId, LoadJpegFile(previews.TileThumbnailFile(tileId)).size());
    });
}

void TSpillPage::SpillThumbnailChanged(int tileId, QSize size)
{
    const QString id = QString::number(tileId);
    const auto resize = [&](TStringGrid* list) {
        for (int row = 1; row < list->RowCount(); ++row) {
            if (list->Cells(0, row) != id)
                continue;
            list->SetCells(14, row, QString::number(size.width()));
            list->SetCells(15, row, QString::number(size.height()));
        }
    };
    if (size.isValid()) {
        for (auto& line : Lines) {
            resize(line.FileList);
            resize(line.StackList);
        }
        resize(SpillGridFileList6);
    }
    for (auto& line : Lines)
        line.ThumbGrid->Invalidate();
    SpillGridTiles6->Invalidate();
}

void TSpillPage::ChangeVideoFrameClick(desktop::components::TStringGrid* fileList)
{
    if (VideoFramePicker->Filling())
        return;
    const int row = fileList ? fileList->Row() : -1;
    if (!fileList || row < 1 || row >= fileList->RowCount() || fileList->Cells(3, row).isEmpty()) {
        platform::vcl::ShowMessage("Select a Tile first");
        return;
    }
    VideoFramePicker->VideoFrameSelectButton->hide();
    _SpillNotebook->setCurrentIndex(kVideoFramePage);
    const int tileId = fileList->Cells(0, row).toInt();
    VideoFramePicker->SetTile(tileId);
    // A tile that is gone gives an empty chooser, as a video that cannot be read does.
    const std::string video = TileVideoFile(desk_, tileId).value_or(std::string());
    VideoFramePicker->FillVideoFramePicker(video, desk_.SettingVars.SpillVideoDepth);
}

void TSpillPage::VideoFrameSelected() { _SpillNotebook->setCurrentIndex(kVideoFrameTilesPage); }

}  // namespace views
