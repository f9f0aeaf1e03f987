#pragma once
// TOurViewer ("Association Viewer"): plays a sound or video clip tile between
// its start and end times with Qt Multimedia (the player's picture in
// `ActiveMovie`, and an audio output), from the media module (ClipPlayer.h)
// loaded when the first clip opens; where it cannot be loaded, `ActiveMovie`
// says which module file and why. The tile opener hands it the clip;
// showing the window starts `Timer1`, whose tick opens the file; once the
// file is open it plays from the start time and stops at the end time. A
// clip whose end is 0 or not after its start plays to its end.

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QMediaPlayer;
class QPushButton;
class QTimer;
class TClipPlayer;

class TOurViewer : public QWidget {
    Q_OBJECT
public:
    explicit TOurViewer(QWidget* parent = nullptr);
    ~TOurViewer() override;

    // The clip to play when the window is next shown, times in seconds.
    void SetClip(const std::string& fileName, double startSeconds, double endSeconds);
    const std::string& FileName() const { return fileName_; }
    double StartTime() const { return start_; }
    double EndTime() const { return end_; }

    void FormShow();
    void Timer1Timer();
    void ActiveMovieOpenStateChange();
    void ActiveMoviePlayStateChange();
    void FormResize();
    void CloseButtonClick();
    void FormClose();

    // The player, made when the first clip opens (none while the media
    // module could not be loaded).
    QMediaPlayer* Player() const;

    // Where the clip's picture shows.
    QWidget* ActiveMovie = nullptr;
    // Why no clip can be played (hidden while one can).
    QLabel* ActiveMovieError = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* CloseButton = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MakePlayer();
    // Stops at the end time: checked often while the clip plays.
    void WatchEnd();
    void SeekToStart();

    std::unique_ptr<TClipPlayer> player_;
    QTimer* endWatch_ = nullptr;
    std::string fileName_;
    double start_ = 0;
    double end_ = 0;
    bool opening_ = false;  // the file was given and has not reported itself open yet
    bool seekPending_ = false;  // the start position waits for the player to be able to seek
};
