/*
 * A viewer window that plays one stretch of a clip. SetClip stores the file and times; showing the
 * window starts a 100 ms single-shot timer whose tick loads the media module once, makes the
 * player inside ActiveMovie and gives it the file. When the player reports the file open the
 * viewer plays, sets the start position as soon as the player can seek, and, when the end time
 * lies after the start, polls every 20 ms to pause at the end. Closing stops both timers, clears
 * the pending flags and stops the player.
 */
#include "desktop/ui/viewers/OurViewer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "desktop/modules/Modules.h"
#include "desktop/ui/viewers/ClipPlayer.h"
#include "platform/vcl/Numbers.h"

namespace {

// Height of the close-button strip at the bottom; the picture gets the rest of the window.
constexpr int kMoviePanelHeight = 36;

// Rounds to the nearest millisecond, e.g. 12.3456 s gives 12346 ms.
qint64 Milliseconds(double seconds) { return static_cast<qint64>(std::llround(seconds * 1000.0)); }

}  // namespace

TOurViewer::TOurViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("OurViewer");
    setWindowTitle("Association Viewer");
    resize(400, 340);

    // A plain container whose layout holds the error label and, once made, the player's picture.
    ActiveMovie = new QWidget(this);
    ActiveMovie->setObjectName("ActiveMovie");
    auto* movieLayout = new QVBoxLayout(ActiveMovie);
    movieLayout->setContentsMargins(0, 0, 0, 0);
    ActiveMovieError = new QLabel(ActiveMovie);
    ActiveMovieError->setObjectName("ActiveMovieError");
    // Plain text, so a module error message shows exactly as written.
    ActiveMovieError->setTextFormat(Qt::PlainText);
    ActiveMovieError->setWordWrap(true);
    ActiveMovieError->setAlignment(Qt::AlignCenter);
    ActiveMovieError->hide();
    movieLayout->addWidget(ActiveMovieError);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    CloseButton = new QPushButton("Close", Panel1);
    CloseButton->setObjectName("CloseButton");
    CloseButton->resize(75, 25);
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One tick per showing; FormShow restarts it each time the window is shown.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    endWatch_ = new QTimer(this);
    // The end is checked every 20 ms, so the pause comes within about one interval after the end
    // is passed.
    endWatch_->setInterval(20);
    connect(endWatch_, &QTimer::timeout, this, [this] { WatchEnd(); });
    FormResize();
}

TOurViewer::~TOurViewer() = default;

QMediaPlayer* TOurViewer::Player() const { return player_ ? player_->Player() : nullptr; }

void TOurViewer::SetClip(const std::string& fileName, double startSeconds, double endSeconds)
{
    fileName_ = fileName;
    start_ = startSeconds;
    end_ = endSeconds;
}

void TOurViewer::MakePlayer()
{
    // Made once per window; later clips reuse the same player.
    if (player_)
        return;
    QString file, error;
    // On failure player_ stays null, so the next showing tries loading the module again.
    auto* module = kelvo::modules::LoadInterface<TClipPlayerModule>(kClipPlayerModule, &file, &error);
    if (!module) {
        ActiveMovieError->setText("Clips cannot be played: the media module " + file + " could not be loaded: " +
                                  error);
        ActiveMovieError->show();
        return;
    }
    ActiveMovieError->hide();
    player_ = module->MakePlayer(ActiveMovie);
    // The picture joins ActiveMovie's layout under the hidden error label and is sized with the
    // container.
    ActiveMovie->layout()->addWidget(player_->Picture());
    player_->OnLoaded = [this] { ActiveMovieOpenStateChange(); };
    player_->OnStateChanged = [this] { ActiveMoviePlayStateChange(); };
    // Seekability can arrive after the open report; this retries a start seek still pending then.
    player_->OnSeekableChanged = [this] { SeekToStart(); };
}

void TOurViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TOurViewer::FormShow()
{
    // The window paints first; the file is opened a moment later.
    Timer1->start();
}

void TOurViewer::Timer1Timer()
{
    Timer1->stop();
    MakePlayer();
    if (!player_)
        return;
    // The earlier run and its end watch stop before reopening, so a pause meant for the old clip
    // cannot hit the new one.
    player_->Stop();
    endWatch_->stop();
    // Only an open report after this point starts playback; reports arriving with opening_ false
    // are ignored.
    opening_ = true;
    // Giving the player the file opens it; a file that was open before is opened anew.
    player_->SetFile({});
    player_->SetFile(QString::fromStdString(fileName_));
}

void TOurViewer::ActiveMovieOpenStateChange()
{
    if (!opening_)
        return;
    // Clearing the flag at once makes this run once per opening even if the player reports loaded
    // again.
    opening_ = false;
    // The player can seek only once it plays: the start position is given then.
    seekPending_ = true;
    player_->Play();
    // Tried at once; if the player cannot seek yet the request stays pending for
    // OnSeekableChanged.
    SeekToStart();
    // An end of 0 or not after the start leaves the watch off, e.g. start 5 and end 0 play to the
    // clip's natural end.
    if (end_ > start_)
        endWatch_->start();
}

void TOurViewer::SeekToStart()
{
    // Both callers come through here; the flag makes the seek happen once per opening.
    if (!seekPending_ || !player_ || !player_->Seekable())
        return;
    seekPending_ = false;
    player_->SetPosition(Milliseconds(start_));
}

void TOurViewer::WatchEnd()
{
    // Nothing is checked unless the player is playing.
    if (!player_ || player_->State() != TClipPlayer::TState::Playing)
        return;
    // e.g. an end of 12.5 s is 12500 ms; the first tick at or past it pauses.
    if (player_->Position() >= Milliseconds(end_)) {
        // The clip ends here and stays at its end (no rewind).
        endWatch_->stop();
        player_->Pause();
    }
}

void TOurViewer::ActiveMoviePlayStateChange()
{
    // The picture keeps the window's width whatever the player does.
    ActiveMovie->setGeometry(0, 0, width(), std::max(0, height() - kMoviePanelHeight));
}

void TOurViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TOurViewer::FormResize()
{
    ActiveMovie->setGeometry(0, 0, width(), std::max(0, height() - kMoviePanelHeight));
    // The strip sits below the picture area; clamped at 0 for windows shorter than the strip.
    Panel1->setGeometry(0, std::max(0, height() - kMoviePanelHeight), width(), kMoviePanelHeight);
    // Centred, e.g. a 400-wide window gives (400 - 75) / 2 = 162.5 rounded, and (36 - 25) / 2 = 5
    // down.
    CloseButton->move(platform::vcl::Round((Panel1->width() - CloseButton->width()) / 2.0),
                      (kMoviePanelHeight - CloseButton->height()) / 2);
}

void TOurViewer::CloseButtonClick() { close(); }

void TOurViewer::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TOurViewer::FormClose()
{
    Timer1->stop();
    endWatch_->stop();
    // Clearing both flags keeps a late open or seekable report from playing or seeking in a closed
    // window.
    opening_ = false;
    seekPending_ = false;
    if (player_)
        player_->Stop();
}
