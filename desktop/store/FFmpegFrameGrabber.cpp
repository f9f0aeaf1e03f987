// The frame grabber on FFmpeg's libraries: libavformat opens the file and
// reads its packets, libavcodec decodes the first video stream, libswscale
// turns a frame into a 32-bit picture.
//
// Frames are numbered in the order the decoder gives them out (display
// order). A packet the decoder refuses counts as one damaged frame, so that
// the frames after it keep their numbers.
#include "desktop/store/FrameGrabberModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <climits>

namespace {

class TFFmpegFrameGrabber final : public TFrameGrabber {
public:
    TFFmpegFrameGrabber() { av_log_set_level(AV_LOG_QUIET); }
    ~TFFmpegFrameGrabber() override { Close(); }

    bool Open(const std::string& file, Clock::time_point deadline) override
    {
        if (IsOpen() && file == fileName_)
            return true;
        Close();
        deadline_ = deadline;
        int count = 0;
        // Some containers do not say how many frames they hold: those are
        // counted packet by packet, then the file is opened again at its start.
        if (!OpenStream(file, count))
            return false;
        if (count <= 0) {
            count = CountPackets();
            CloseStream();
            int stated = 0;
            if (count <= 0 || !OpenStream(file, stated)) {
                CloseStream();
                return false;
            }
        }
        fileName_ = file;
        frameCount_ = count;
        return true;
    }

    void Close() override
    {
        CloseStream();
        fileName_.clear();
        frameCount_ = 0;
    }

    bool IsOpen() const override { return format_ != nullptr; }
    const std::string& FileName() const override { return fileName_; }
    int FrameCount() const override { return frameCount_; }

    TFrameGrab Frame(int index, QImage& picture, Clock::time_point deadline) override
    {
        if (!IsOpen())
            return TFrameGrab::NotOpen;
        if (index < 0)
            return TFrameGrab::PastEnd;
        deadline_ = deadline;
        if (index < next_) {
            // Back to the start: open the file anew and decode forward.
            const std::string file = fileName_;
            const int count = frameCount_;
            CloseStream();
            int ignored = 0;
            if (!OpenStream(file, ignored)) {
                Close();
                return TFrameGrab::NotOpen;
            }
            frameCount_ = count;
        }
        while (true) {
            if (Clock::now() > deadline_)
                return TFrameGrab::TimedOut;
            int result = avcodec_receive_frame(codec_, frame_);
            if (result == 0) {
                const int number = next_++;
                const bool damaged = (frame_->flags & AV_FRAME_FLAG_CORRUPT) || frame_->decode_error_flags;
                TFrameGrab grab = TFrameGrab::Frame;
                if (number == index)
                    grab = damaged ? TFrameGrab::Undecodable : ToPicture(picture);
                av_frame_unref(frame_);
                if (number == index)
                    return grab;
                continue;
            }
            if (result == AVERROR_EOF || draining_)
                return TFrameGrab::PastEnd;
            if (result != AVERROR(EAGAIN)) {
                // The decoder failed for good: nothing more can come out of it.
                draining_ = true;
                return TFrameGrab::PastEnd;
            }
            result = av_read_frame(format_, packet_);
            if (result < 0) {
                // The end of the file (or an unreadable rest): the decoder
                // gives out the frames it still holds.
                if (Clock::now() > deadline_)
                    return TFrameGrab::TimedOut;
                avcodec_send_packet(codec_, nullptr);
                draining_ = true;
                continue;
            }
            if (packet_->stream_index != stream_) {
                av_packet_unref(packet_);
                continue;
            }
            result = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                if (next_++ == index)
                    return TFrameGrab::Undecodable;
            }
        }
    }

private:
    static int Interrupt(void* opaque)
    {
        auto* self = static_cast<TFFmpegFrameGrabber*>(opaque);
        return Clock::now() > self->deadline_ ? 1 : 0;
    }

    // Opens the file and the decoder of its first video stream; `count` is
    // the frame count the container states (0 when it states none).
    bool OpenStream(const std::string& file, int& count)
    {
        format_ = avformat_alloc_context();
        if (!format_)
            return false;
        format_->interrupt_callback.callback = &TFFmpegFrameGrabber::Interrupt;
        format_->interrupt_callback.opaque = this;
        if (avformat_open_input(&format_, file.c_str(), nullptr, nullptr) < 0) {
            format_ = nullptr;  // freed by the failed open
            return false;
        }
        if (avformat_find_stream_info(format_, nullptr) < 0)
            return Fail();
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder)
            return Fail();
        AVStream* stream = format_->streams[stream_];
        codec_ = avcodec_alloc_context3(decoder);
        if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0)
            return Fail();
        codec_->thread_count = 1;
        if (avcodec_open2(codec_, decoder, nullptr) < 0)
            return Fail();
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_)
            return Fail();
        count = stream->nb_frames > 0 && stream->nb_frames < INT_MAX ? static_cast<int>(stream->nb_frames) : 0;
        next_ = 0;
        draining_ = false;
        return true;
    }

    bool Fail()
    {
        CloseStream();
        return false;
    }

    int CountPackets()
    {
        int count = 0;
        while (av_read_frame(format_, packet_) >= 0) {
            if (packet_->stream_index == stream_)
                ++count;
            av_packet_unref(packet_);
            if (Clock::now() > deadline_)
                return 0;
        }
        return count;
    }

    TFrameGrab ToPicture(QImage& picture)
    {
        const int width = frame_->width;
        const int height = frame_->height;
        if (width <= 0 || height <= 0)
            return TFrameGrab::Undecodable;
        scaler_ = sws_getCachedContext(scaler_, width, height, static_cast<AVPixelFormat>(frame_->format), width,
                                       height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_)
            return TFrameGrab::Undecodable;
        QImage result(width, height, QImage::Format_RGB32);
        if (result.isNull())
            return TFrameGrab::Undecodable;
        uint8_t* planes[4] = {result.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(result.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler_, frame_->data, frame_->linesize, 0, height, planes, strides) != height)
            return TFrameGrab::Undecodable;
        picture = result;
        return TFrameGrab::Frame;
    }

    void CloseStream()
    {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_)
            avformat_close_input(&format_);
        sws_freeContext(scaler_);
        scaler_ = nullptr;
        stream_ = -1;
        next_ = 0;
        draining_ = false;
    }

    std::string fileName_;
    int frameCount_ = 0;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    int next_ = 0;  // the number of the next frame the decoder gives out
    bool draining_ = false;
    Clock::time_point deadline_{};
};

}  // namespace

std::unique_ptr<TFrameGrabber> MakeFFmpegFrameGrabber() { return std::make_unique<TFFmpegFrameGrabber>(); }
