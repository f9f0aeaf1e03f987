#pragma once
// The video-frame chooser, page "VideoFrame" (page 2) of the spill view's
// notebook `_SpillNotebook`: the list `VideoPickerList` of the first frames
// of a video tile, numbered "1", "2", ... with their pictures from
// `VideoImageList`, the progress fill `VideoFrameProgress` shown while the
// frames load, `VideoFrameSelectButton` ("Select"), which makes the chosen
// frame the tile's thumbnail, and `VideoFrameCancelButton` ("Cancel"), which
// stops a fill that runs.
//
// Frames are decoded by the media-preview queue off the window's thread and
// arrive one by one; while a fill runs the commands that would start another
// are disabled.

#include <QWidget>

#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TMediaPreviewQueue;

namespace desktop::components {
class TBitmapList;
}

class TVideoFramePicker : public QWidget {
    Q_OBJECT
public:
    TVideoFramePicker(TMediaPreviewQueue& previews, QWidget* parent = nullptr);
    ~TVideoFramePicker() override;

    // Starts filling the chooser with the first frames of the video, at most
    // depth x 30 + 30 (the setting "SpillVideoDepth"); "Select" is shown again
    // when the fill ends. False while another fill runs.
    bool FillVideoFramePicker(const std::string& fileName, int depth);
    // The tile whose thumbnail "Select" writes.
    void SetTile(int tileId) { tileId_ = tileId; }
    int Tile() const { return tileId_; }
    bool Filling() const;

    void VideoPickerListClick();
    void VideoFrameSelectButtonClick();
    void VideoFrameCancelButtonClick();

    QListWidget* VideoPickerList = nullptr;
    // Why the chooser holds no frames, where the video module says why (hidden otherwise).
    QLabel* VideoFrameProblem = nullptr;
    QProgressBar* VideoFrameProgress = nullptr;
    QPushButton* VideoFrameSelectButton = nullptr;
    QPushButton* VideoFrameCancelButton = nullptr;
    desktop::components::TBitmapList* VideoImageList = nullptr;

signals:
    // A fill started or ended (the spill view disables its commands meanwhile).
    void FillingChanged(bool filling);
    // A frame became the tile's thumbnail: the spill view shows its tile list again.
    void FrameSelected(int tileId);

private:
    void FrameLoaded(const QImage& frame, int number);
    void FillFinished();

    TMediaPreviewQueue& previews_;
    int tileId_ = 0;
    bool ownFill_ = false;  // the queue's running fill is this chooser's
    bool cursorSet_ = false;
};
