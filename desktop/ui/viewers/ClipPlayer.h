#pragma once
// What the media module (kelvo_media.so, MediaModule.cpp) offers the clip
// viewer: a player of sound and video clips with its picture, on Qt
// Multimedia. The program does not link Qt Multimedia: the viewer loads the
// module the first time it plays a clip.

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QMediaPlayer;
class QWidget;

class TClipPlayer {
public:
    enum class TState { Stopped, Playing, Paused };

    virtual ~TClipPlayer() = default;
    // The picture, a child of the widget the player was made for.
    virtual QWidget* Picture() const = 0;
    // The player itself (its signals and state), for those who watch it.
    virtual QMediaPlayer* Player() const = 0;
    // Opens a file ("" closes the one open); OnLoaded is called once it is open.
    virtual void SetFile(const QString& file) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual TState State() const = 0;
    virtual bool Seekable() const = 0;
    virtual qint64 Position() const = 0;  // milliseconds
    virtual void SetPosition(qint64 ms) = 0;

    std::function<void()> OnLoaded;           // the file given is open
    std::function<void()> OnStateChanged;     // playing, paused or stopped
    std::function<void()> OnSeekableChanged;  // it can seek now (or no longer)
};

class TClipPlayerModule {
public:
    virtual ~TClipPlayerModule() = default;
    virtual std::unique_ptr<TClipPlayer> MakePlayer(QWidget* parent) = 0;
};

#define KELVO_CLIP_PLAYER_MODULE_IID "org.kelvo.desktop.ClipPlayerModule/1"
Q_DECLARE_INTERFACE(TClipPlayerModule, KELVO_CLIP_PLAYER_MODULE_IID)

// The media module's name (its file: kelvo_media.so in the modules folder).
inline constexpr const char* kClipPlayerModule = "kelvo_media";
