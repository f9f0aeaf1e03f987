// The media module: clips played with Qt Multimedia (a media player, its
// audio output and a video widget as its picture).
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoWidget>

#include "desktop/ui/viewers/ClipPlayer.h"

namespace {

// Wraps one Qt media player for the clip viewer: the video widget parents the player, which
// parents the audio output, so deleting the widget ends all three.
class TQtClipPlayer : public TClipPlayer {
public:
    // The members are built in declaration order, which the initialisers rely on: the player is
    // parented to picture_ and the audio output to player_.
    explicit TQtClipPlayer(QWidget* parent)
        : picture_(new QVideoWidget(parent)), player_(new QMediaPlayer(picture_)), audio_(new QAudioOutput(player_))
    {
        picture_->setObjectName("ActiveMovieVideo");
        player_->setObjectName("ActiveMoviePlayer");
        player_->setAudioOutput(audio_);
        player_->setVideoOutput(picture_);
        // Only LoadedMedia calls OnLoaded; other statuses such as loading, buffering or invalid
        // media are not passed on.
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::LoadedMedia && OnLoaded)
                OnLoaded();
        });
        QObject::connect(player_, &QMediaPlayer::playbackStateChanged, player_, [this] {
            if (OnStateChanged)
                OnStateChanged();
        });
        QObject::connect(player_, &QMediaPlayer::seekableChanged, player_, [this] {
            if (OnSeekableChanged)
                OnSeekableChanged();
        });
    }
    ~TQtClipPlayer() override
    {
        // Cutting the connections first keeps stop() from running the callbacks while their owner
        // may be going away.
        QObject::disconnect(player_, nullptr, player_, nullptr);
        player_->stop();
        // Deleting the widget deletes the player and the audio output, its descendants.
        delete picture_;
    }

    QWidget* Picture() const override { return picture_; }
    QMediaPlayer* Player() const override { return player_; }
    void SetFile(const QString& file) override
    {
        // An empty name clears the source with an empty URL; any other name is taken as a local
        // file path.
        player_->setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
    }
    void Play() override { player_->play(); }
    void Pause() override { player_->pause(); }
    void Stop() override { player_->stop(); }
    TState State() const override
    {
        switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState:
            return TState::Playing;
        case QMediaPlayer::PausedState:
            return TState::Paused;
        // Stopped stands for every state that is neither playing nor paused.
        default:
            return TState::Stopped;
        }
    }
    bool Seekable() const override { return player_->isSeekable(); }
    qint64 Position() const override { return player_->position(); }
    void SetPosition(qint64 ms) override { player_->setPosition(ms); }

private:
    QVideoWidget* picture_;
    QMediaPlayer* player_;
    QAudioOutput* audio_;
};

}  // namespace

// The plugin class the module loader finds by the interface id; it only makes players, each owned
// by the caller.
class TMediaModule : public QObject, public TClipPlayerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELVO_CLIP_PLAYER_MODULE_IID)
    Q_INTERFACES(TClipPlayerModule)
public:
    std::unique_ptr<TClipPlayer> MakePlayer(QWidget* parent) override
    {
        return std::make_unique<TQtClipPlayer>(parent);
    }
};

#include "MediaModule.moc"
