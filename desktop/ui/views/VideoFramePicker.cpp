/*
 * A chooser whose fill is run by the shared TMediaPreviewQueue. FillVideoFramePicker clears the
 * lists, sets a wait cursor and asks the queue to start; FrameLoaded adds each frame to
 * VideoImageList and a numbered item to VideoPickerList; FillFinished sizes the items, restores
 * the cursor and swaps Cancel back to Select. ownFill_ marks the queue's running fill as this
 * widget's, so progress, frames and finish signals from fills started elsewhere are ignored.
 * cursorSet_ pairs each override cursor with exactly one restore, also in the destructor. Select
 * writes the chosen frame as the thumbnail of the tile given to SetTile.
 */
#include "desktop/ui/views/VideoFramePicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/components/BitmapList.h"
#include "desktop/store/FrameGrabber.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TBitmapList;

TVideoFramePicker::TVideoFramePicker(TMediaPreviewQueue& previews, QWidget* parent)
    : QWidget(parent), previews_(previews)
{
    setObjectName("VideoFrame");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);

    VideoImageList = new TBitmapList(this);
    VideoImageList->setObjectName("VideoImageList");

    VideoPickerList = new QListWidget(this);
    VideoPickerList->setObjectName("VideoPickerList");
    VideoPickerList->setSelectionMode(QAbstractItemView::SingleSelection);
    VideoPickerList->setUniformItemSizes(true);
    column->addWidget(VideoPickerList, 1);

    VideoFrameProblem = new QLabel(this);
    VideoFrameProblem->setObjectName("VideoFrameProblem");
    VideoFrameProblem->setTextFormat(Qt::PlainText);
    VideoFrameProblem->setWordWrap(true);
    VideoFrameProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shown only by FillFinished, when no frame arrived and FrameGrabberProblem has text.
    VideoFrameProblem->hide();
    column->addWidget(VideoFrameProblem);

    VideoFrameProgress = new QProgressBar(this);
    VideoFrameProgress->setObjectName("VideoFrameProgress");
    VideoFrameProgress->setRange(0, 100);
    VideoFrameProgress->hide();
    column->addWidget(VideoFrameProgress);

    auto* buttons = new QHBoxLayout;
    VideoFrameSelectButton = new QPushButton("Select", this);
    VideoFrameSelectButton->setObjectName("VideoFrameSelectButton");
    // Enabled only through VideoPickerListClick, once a fill has ended and a row is selected.
    VideoFrameSelectButton->setEnabled(false);
    VideoFrameCancelButton = new QPushButton("Cancel", this);
    VideoFrameCancelButton->setObjectName("VideoFrameCancelButton");
    VideoFrameCancelButton->hide();
    buttons->addStretch(1);
    buttons->addWidget(VideoFrameSelectButton);
    buttons->addWidget(VideoFrameCancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // A mouse click and a change of the current row both re-check the Select button.
    connect(VideoPickerList, &QListWidget::itemClicked, this, [this] { VideoPickerListClick(); });
    connect(VideoPickerList, &QListWidget::currentRowChanged, this, [this] { VideoPickerListClick(); });
    connect(VideoFrameSelectButton, &QPushButton::clicked, this, [this] { VideoFrameSelectButtonClick(); });
    connect(VideoFrameCancelButton, &QPushButton::clicked, this, [this] { VideoFrameCancelButtonClick(); });
    // FrameLoaded checks ownFill_ itself; progress and finish are checked in the lambdas below.
    connect(&previews_, &TMediaPreviewQueue::FrameLoaded, this, &TVideoFramePicker::FrameLoaded);
    connect(&previews_, &TMediaPreviewQueue::FillProgress, this, [this](int percent) {
        if (ownFill_)
            VideoFrameProgress->setValue(percent);
    });
    connect(&previews_, &TMediaPreviewQueue::FillFinished, this, [this] {
        if (ownFill_)
            FillFinished();
    });
}

TVideoFramePicker::~TVideoFramePicker()
{
    // A fill that this widget started is cancelled and the wait cursor removed, so neither
    // outlives the widget.
    if (ownFill_)
        previews_.CancelFill();
    if (cursorSet_)
        QApplication::restoreOverrideCursor();
}

bool TVideoFramePicker::Filling() const { return ownFill_; }

bool TVideoFramePicker::FillVideoFramePicker(const std::string& fileName, int depth)
{
    // With the queue busy on any fill, nothing here changes and false is returned.
    if (previews_.Filling())
        return false;
    VideoImageList->Clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
    VideoFrameProgress->setValue(0);
    VideoFrameProgress->show();
    VideoPickerList->clear();
    VideoPickerList->hide();
    VideoFrameProblem->hide();
    VideoFrameSelectButton->setEnabled(false);
    VideoFrameSelectButton->hide();
    VideoFrameCancelButton->show();
    // When the queue refuses, FillFinished resets the widget, and since ownFill_ is already false,
    // FillingChanged is not emitted.
    ownFill_ = previews_.FillVideoFramePicker(fileName, depth);
    if (!ownFill_) {
        FillFinished();
        return false;
    }
    emit FillingChanged(true);
    return true;
}

void TVideoFramePicker::FrameLoaded(const QImage& frame, int number)
{
    // Null frames are dropped, so VideoImageList and the list items stay in step by index.
    if (!ownFill_ || frame.isNull())
        return;
    VideoImageList->Add(frame);
    auto* item = new QListWidgetItem(QString::number(number), VideoPickerList);
    item->setIcon(QPixmap::fromImage(frame));
}

void TVideoFramePicker::FillFinished()
{
    // The item height follows the last frame that arrived, the list's Tag its width.
    const int last = VideoImageList->Count() - 1;
    const QImage lastFrame = VideoImageList->Bitmap(last);
    const int width = lastFrame.isNull() ? 16 : lastFrame.width();
    const int height = lastFrame.isNull() ? 16 : lastFrame.height();
    VideoPickerList->setProperty("Tag", width);
    VideoPickerList->setIconSize(QSize(width, height));
    for (int i = 0; i < VideoPickerList->count(); ++i)
        VideoPickerList->item(i)->setSizeHint(QSize(width + 40, height + 4));
    VideoPickerList->show();
    // No frames at all because no video can be read here: the chooser says why.
    const std::string problem = VideoImageList->Count() == 0 ? FrameGrabberProblem() : std::string();
    VideoFrameProblem->setText(QString::fromStdString(problem));
    VideoFrameProblem->setVisible(!problem.empty());
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    VideoFrameCancelButton->hide();
    VideoFrameSelectButton->show();
    VideoFrameProgress->hide();
    // FillingChanged(false) goes out only when a fill that this widget owned ends, matching the
    // true emitted when it started.
    const bool wasFilling = ownFill_;
    ownFill_ = false;
    if (wasFilling)
        emit FillingChanged(false);
}

void TVideoFramePicker::VideoPickerListClick()
{
    // Stays disabled while a fill runs or when no item is both current and selected.
    VideoFrameSelectButton->setEnabled(!ownFill_ && VideoPickerList->currentRow() >= 0 &&
                                       !VideoPickerList->selectedItems().isEmpty());
}

void TVideoFramePicker::VideoFrameSelectButtonClick()
{
    const int row = VideoPickerList->currentRow();
    // Nothing happens during a fill, for a row with no frame, or when no tile is set.
    if (ownFill_ || !VideoImageList->IsValidIndex(row) || tileId_ <= 0)
        return;
    if (!previews_.SaveVideoFrameThumbnail(tileId_, VideoImageList->Bitmap(row))) {
        // On failure the message names the thumbnail file and FrameSelected is not emitted.
        platform::vcl::ShowMessage("Could not write the thumbnail:\r" + previews_.TileThumbnailFile(tileId_));
        return;
    }
    emit FrameSelected(tileId_);
}

void TVideoFramePicker::VideoFrameCancelButtonClick()
{
    // Only a fill this widget started is cancelled; another's keeps running.
    if (ownFill_)
        previews_.CancelFill();
}
