// The video module's root object: makes the grabbers on FFmpeg's libraries.
#include <QObject>

#include "desktop/store/FrameGrabberModule.h"

class TFFmpegModule : public QObject, public TFrameGrabberModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELVO_FRAME_GRABBER_MODULE_IID)
    Q_INTERFACES(TFrameGrabberModule)
public:
    std::unique_ptr<TFrameGrabber> MakeGrabber() override { return MakeFFmpegFrameGrabber(); }
};

#include "FrameGrabberModule.moc"
