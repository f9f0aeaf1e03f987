#pragma once
// What the video module (kelvo_ffmpeg.so) offers: grabbers of single frames
// built on FFmpeg's libraries. The store reaches it only through
// MakeFrameGrabber (FrameGrabber.h), which loads the module on first use.

#include <QtPlugin>

#include "desktop/store/FrameGrabber.h"

class TFrameGrabberModule {
public:
    virtual ~TFrameGrabberModule() = default;
    virtual std::unique_ptr<TFrameGrabber> MakeGrabber() = 0;
};

#define KELVO_FRAME_GRABBER_MODULE_IID "org.kelvo.desktop.FrameGrabberModule/1"
Q_DECLARE_INTERFACE(TFrameGrabberModule, KELVO_FRAME_GRABBER_MODULE_IID)

// The video module's name (its file: kelvo_ffmpeg.so in the modules folder).
inline constexpr const char* kFrameGrabberModule = "kelvo_ffmpeg";

// The grabber on FFmpeg's libraries, made inside the module.
std::unique_ptr<TFrameGrabber> MakeFFmpegFrameGrabber();
