/*
 * Decodes one clip on a thread of its own and passes frames to the owner through a fixed set of
 * slots. A slot index moves from free to the decoder thread, then to ready, and back to free once
 * the owner has taken or dropped the frame. The owner reaches the thread through a seek flag, an
 * epoch and a stop flag, and the thread answers with notices; one mutex guards these and one
 * condition variable wakes the thread. Demuxer and codec state belongs to the thread alone, so
 * decoding and conversion run unlocked.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/core/Debug.h"
#include "engine/mixer/AudioStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// Containers a lesson clip comes in; anything else (a picture, a playlist, raw streams) is refused
// before a demuxer looks at it.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
// Packets refused in a row before the clip counts as undecodable.
constexpr int kMaxBadRun = 64;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string PathOf(const std::string& pathOrAddress) {
    constexpr std::string_view kFile = "file://";
    if (std::string_view(pathOrAddress).starts_with(kFile)) return pathOrAddress.substr(kFile.size());
    return pathOrAddress;
}

} // namespace

struct VideoDecoder::Impl {
    struct Slot {
        std::vector<std::uint8_t> rgba;
        double ms = 0;
    };

    // Decoder-thread state.
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoIndex = -1, audioIndex = -1;
    AVRational videoBase{1, 1}, audioBase{1, 1};
    std::int64_t videoStart = 0;
    std::vector<float> audioScratch;
    // Set when a seek is taken up and cleared by the first frame queued after it, or by the end of
    // the clip; that is when FinishedSeeking goes out.
    bool justSeeked = false;
    std::uint64_t decodeEpoch = 0;
    int badRun = 0;
    double lastFrameMs = 0, frameStepMs = 0;

    // Shared state, under the decoder's lock.
    std::vector<Slot> slots;
    // An index in neither list belongs to the decoder thread, which is filling that slot without
    // the lock.
    std::vector<int> ready, free; // slot indices, oldest first
    Info info;
    bool eof = false;
    bool seekPending = false;
    double seekMs = 0;
    std::uint64_t epoch = 0;
    std::uint64_t framesDecoded = 0, badPackets = 0;
    // Atomic because the demuxer's interrupt callback reads it without the lock.
    std::atomic<bool> stop{false};

    // Runs only after the thread was joined. Each of these calls accepts null, so an opening that
    // stopped halfway is released the same way.
    ~Impl() {
        sws_freeContext(sws);
        swr_free(&swr);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
};

VideoDecoder::VideoDecoder(Options options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    // The library's own lines would repeat ours less clearly: each failure is logged once, by the player.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    options_.queueFrames = std::clamp(options_.queueFrames, 2, 16);
    thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        // Set under the lock so the thread cannot check its wait condition, miss the change and
        // then sleep through the notification.
        std::lock_guard guard(lock_);
        impl_->stop = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Takes the lock itself, and the mutex is not recursive, so code already holding it pushes onto
// notices_ directly.
void VideoDecoder::Post(Notice notice) {
    std::lock_guard guard(lock_);
    notices_.push_back(std::move(notice));
}

void VideoDecoder::TakeNotices(std::vector<Notice>& out) {
    out.clear();
    std::lock_guard guard(lock_);
    out.swap(notices_);
}

VideoDecoder::Info VideoDecoder::GetInfo() const {
    std::lock_guard guard(lock_);
    return impl_->info;
}

std::uint64_t VideoDecoder::FramesDecoded() const {
    std::lock_guard guard(lock_);
    return impl_->framesDecoded;
}

std::uint64_t VideoDecoder::BadPackets() const {
    std::lock_guard guard(lock_);
    return impl_->badPackets;
}

std::uint64_t VideoDecoder::Seek(double ms) {
    std::uint64_t epoch;
    {
        std::lock_guard guard(lock_);
        Impl& s = *impl_;
        // A second seek before the thread wakes replaces the first: only the latest target is
        // carried out, and its notice bears the latest epoch.
        epoch = ++s.epoch;
        s.seekPending = true;
        // Run uses -1 for no seek, so the target must not be negative.
        s.seekMs = std::max(0.0, ms);
        for (int i : s.ready) s.free.push_back(i);
        s.ready.clear();
    }
    wake_.notify_all();
    return epoch;
}

VideoDecoder::Step VideoDecoder::Advance(double currentMs, double wantMs, std::vector<std::uint8_t>& pixels) {
    Step step;
    bool freed = false;
    {
        std::lock_guard guard(lock_);
        Impl& s = *impl_;
        double limit = wantMs;
        if (!s.eof || s.seekPending) {
            // Time may run only as far as frames are known, so the frame shown always matches the time.
            const double known = s.ready.empty() ? currentMs : std::max(currentMs, s.slots[static_cast<std::size_t>(s.ready.back())].ms);
            // With time 100, wanted 150 and frames at 120 and 140 queued, known is 140: time stops
            // there, stalled is set, and the 140 frame is taken while 120 is skipped. With an
            // empty queue time stays at 100.
            if (known < wantMs) {
                limit = known;
                step.stalled = true;
            }
        }
        step.timeMs = limit;
        std::size_t taken = 0;
        while (taken < s.ready.size() && s.slots[static_cast<std::size_t>(s.ready[taken])].ms <= limit) ++taken;
        if (taken > 0) {
            Impl::Slot& latest = s.slots[static_cast<std::size_t>(s.ready[taken - 1])];
            // A buffer of another size is not swapped, because the slot would then no longer fit a
            // frame; the frames are released all the same.
            if (pixels.size() == latest.rgba.size()) {
                pixels.swap(latest.rgba);
                step.tookFrame = true;
                step.frameMs = latest.ms;
            }
            for (std::size_t i = 0; i < taken; ++i) s.free.push_back(s.ready[i]);
            s.ready.erase(s.ready.begin(), s.ready.begin() + static_cast<std::ptrdiff_t>(taken));
            freed = true;
        }
        step.drained = s.eof && !s.seekPending && s.ready.empty();
    }
    if (freed) wake_.notify_all();
    return step;
}

void VideoDecoder::Run() {
    Impl& s = *impl_;
    // Setting eof lifts the limit in Advance, which otherwise would hold time back for frames that
    // will not come.
    auto fail = [this](MediaErrorCode code, std::string message) {
        Post({MediaPlayerEvent::Error, code, 0, 0, std::move(message)});
        std::lock_guard guard(lock_);
        impl_->eof = true;
    };
    const std::string path = PathOf(options_.path);
    const std::string name = "\"" + options_.path + "\"";

    // Opening.
    s.format = avformat_alloc_context();
    if (!s.format) return fail(MediaErrorCode::LoadFailed, "out of memory opening " + name);
    // Called by the library during blocking reads; a nonzero result aborts them, so destruction
    // need not wait for a slow open or read.
    s.format->interrupt_callback.callback = [](void* stop) -> int { return static_cast<std::atomic<bool>*>(stop)->load(); };
    s.format->interrupt_callback.opaque = &s.stop;
    AVDictionary* settings = nullptr;
    av_dict_set(&settings, "format_whitelist", kFormats, 0);
    av_dict_set(&settings, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&s.format, path.c_str(), nullptr, &settings);
    av_dict_free(&settings);
    // A failed open has already freed the context and set s.format to null, so the destructor does
    // not free it twice.
    if (rc < 0) return fail(MediaErrorCode::LoadFailed, "cannot open " + name + ": " + AvError(rc));
    if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0)
        return fail(MediaErrorCode::LoadFailed, "cannot read the streams of " + name + ": " + AvError(rc));
    const AVCodec* videoCodec = nullptr;
    s.videoIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (s.videoIndex < 0 || !videoCodec) return fail(MediaErrorCode::LoadFailed, name + " holds no video it can decode");
    AVStream* vs = s.format->streams[s.videoIndex];
    const int width = vs->codecpar->width, height = vs->codecpar->height;
    if (width <= 0 || height <= 0 || width > options_.maxWidth || height > options_.maxHeight) {
        return fail(MediaErrorCode::LoadFailed, name + ": frame size " + std::to_string(width) + " x " + std::to_string(height) +
                                                    " is outside 1 x 1 .. " + std::to_string(options_.maxWidth) + " x " +
                                                    std::to_string(options_.maxHeight));
    }
    s.video = avcodec_alloc_context3(videoCodec);
    // Decoding stays on this one thread: the library's own worker threads are not wanted.
    if (s.video) s.video->thread_count = 1;
    if (!s.video || avcodec_parameters_to_context(s.video, vs->codecpar) < 0 ||
        (rc = avcodec_open2(s.video, videoCodec, nullptr)) < 0) {
        return fail(MediaErrorCode::DecodeFailed, "cannot start the video decoder of " + name);
    }
    s.videoBase = vs->time_base;
    // Streams need not start at zero; this offset is taken off each frame's timestamp and added
    // back to each seek target.
    s.videoStart = vs->start_time == AV_NOPTS_VALUE ? 0 : vs->start_time;
    if (vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0) s.frameStepMs = 1000.0 / av_q2d(vs->avg_frame_rate);

    if (options_.audio && options_.audioRate > 0) {
        const AVCodec* audioCodec = nullptr;
        s.audioIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, s.videoIndex, &audioCodec, 0);
        if (s.audioIndex >= 0 && audioCodec) {
            AVStream* as = s.format->streams[s.audioIndex];
            s.audio = avcodec_alloc_context3(audioCodec);
            if (s.audio) s.audio->thread_count = 1;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            const bool ok = s.audio && avcodec_parameters_to_context(s.audio, as->codecpar) >= 0 &&
                            avcodec_open2(s.audio, audioCodec, nullptr) >= 0 &&
                            swr_alloc_set_opts2(&s.swr, &stereo, AV_SAMPLE_FMT_FLT, options_.audioRate, &s.audio->ch_layout,
                                                s.audio->sample_fmt, s.audio->sample_rate, 0, nullptr) >= 0 &&
                            swr_init(s.swr) >= 0;
            if (ok) {
                s.audioBase = as->time_base;
            } else {
                // The picture still plays; only its sound is lost.
                Debug::LogWarning("MediaPlayer: the sound of " + name + " cannot be decoded; playing without it");
                avcodec_free_context(&s.audio);
                swr_free(&s.swr);
                s.audioIndex = -1;
            }
        } else {
            s.audioIndex = -1;
        }
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) return fail(MediaErrorCode::LoadFailed, "out of memory opening " + name);
    {
        std::lock_guard guard(lock_);
        s.slots.resize(static_cast<std::size_t>(options_.queueFrames));
        for (std::size_t i = 0; i < s.slots.size(); ++i) {
            s.slots[i].rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
            s.free.push_back(static_cast<int>(i));
        }
        s.ready.reserve(s.slots.size());
        s.info.width = width;
        s.info.height = height;
        s.info.hasAudio = s.audioIndex >= 0;
        // The container counts in AV_TIME_BASE units, microseconds, so 12500000 becomes 12500 ms;
        // the video stream's own duration, in its time base, is the fallback.
        if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0)
            s.info.durationMs = static_cast<double>(s.format->duration) / (AV_TIME_BASE / 1000.0);
        else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
            s.info.durationMs = static_cast<double>(vs->duration) * av_q2d(vs->time_base) * 1000.0;
    }
    // Posted after the info is filled and the lock released, so an owner that sees the notice can
    // read the size.
    Post({MediaPlayerEvent::ReadyToPlay, MediaErrorCode::None, 0, 0, {}});

    // Frames into a free slot; false when told to stop or to seek while waiting for one.
    auto publish = [&](AVFrame* f) -> bool {
        int slot = -1;
        std::uint64_t epoch = 0;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [&] { return s.stop || s.seekPending || !s.free.empty(); });
            if (s.stop || s.seekPending) return false;
            slot = s.free.back();
            s.free.pop_back();
            epoch = s.epoch;
        }
        const std::int64_t pts = f->best_effort_timestamp == AV_NOPTS_VALUE ? s.videoStart : f->best_effort_timestamp;
        // With a time base of 1/90000 and a start of 9000, timestamp 99000 gives 1000 ms; frames
        // stamped before the start are held at 0.
        const double ms = std::max(0.0, static_cast<double>(pts - s.videoStart) * av_q2d(s.videoBase) * 1000.0);
        Impl::Slot& target = s.slots[static_cast<std::size_t>(slot)];
        bool converted = false;
        // The slots fit one size only, so a frame whose size changed mid-clip is dropped and
        // counted as bad.
        if (f->width == width && f->height == height) {
            s.sws = sws_getCachedContext(s.sws, width, height, static_cast<AVPixelFormat>(f->format), width, height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (s.sws) {
                // Written from the last row up, so the rows come out bottom-up as our textures hold them.
                std::uint8_t* dst[4] = {target.rgba.data() + static_cast<std::size_t>(height - 1) * width * 4, nullptr, nullptr, nullptr};
                int stride[4] = {-width * 4, 0, 0, 0};
                converted = sws_scale(s.sws, f->data, f->linesize, 0, height, dst, stride) == height;
            }
        }
        std::lock_guard guard(lock_);
        // The conversion ran unlocked, so a seek or stop may have come meanwhile; the slot then
        // goes back unused. A frame that merely failed to convert still returns true, and decoding
        // goes on.
        if (!converted || s.stop || s.seekPending || epoch != s.epoch) {
            s.free.push_back(slot);
            if (!converted) ++s.badPackets;
            return !s.stop && !s.seekPending;
        }
        target.ms = ms;
        s.ready.push_back(slot);
        ++s.framesDecoded;
        s.lastFrameMs = ms;
        // The first frame after a seek gives the time it landed on, which can be earlier than
        // asked, as the seek goes back to a keyframe.
        if (s.justSeeked) {
            s.justSeeked = false;
            notices_.push_back({MediaPlayerEvent::FinishedSeeking, MediaErrorCode::None, ms, epoch, {}});
        }
        return true;
    };
    // Takes out every frame the decoder has ready, as one packet may yield none or several. False
    // means a stop or seek interrupted it; a decoding error is counted and returns true.
    auto receiveVideo = [&]() -> bool {
        for (;;) {
            const int r = avcodec_receive_frame(s.video, s.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) {
                std::lock_guard guard(lock_);
                ++s.badPackets;
                return true;
            }
            const bool go = publish(s.frame);
            av_frame_unref(s.frame);
            if (!go) return false;
        }
    };
    auto receiveAudio = [&] {
        while (avcodec_receive_frame(s.audio, s.frame) == 0) {
            // An upper bound that includes samples the resampler still holds; the scratch buffer
            // only grows, with two floats a sample for stereo, so 1024 samples need 2048.
            const int out = swr_get_out_samples(s.swr, s.frame->nb_samples);
            if (out > 0) {
                if (s.audioScratch.size() < static_cast<std::size_t>(out) * 2) s.audioScratch.resize(static_cast<std::size_t>(out) * 2);
                auto* dst = reinterpret_cast<std::uint8_t*>(s.audioScratch.data());
                const int got = swr_convert(s.swr, &dst, out, const_cast<const std::uint8_t**>(s.frame->extended_data), s.frame->nb_samples);
                if (got > 0) options_.audio->Write(s.audioScratch.data(), got);
            }
            av_frame_unref(s.frame);
        }
    };
    auto endOfClip = [&] {
        // A null packet makes the decoder give out the frames it still holds for reordering. After
        // this it takes no packets until flushed, which the seek below does.
        avcodec_send_packet(s.video, nullptr);
        if (!receiveVideo()) return;
        if (s.audio) {
            avcodec_send_packet(s.audio, nullptr);
            receiveAudio();
        }
        std::lock_guard guard(lock_);
        if (s.seekPending || s.stop) return;
        s.eof = true;
        // The clip's real end: its last frame's time plus one frame.
        const double end = s.lastFrameMs + s.frameStepMs;
        // A declared 10000 ms with the last frame at 7960 and a 40 ms step becomes 8000.
        // Differences up to 1 ms are left alone, and a clip with no declared length gets this end.
        if (s.framesDecoded > 0 && (s.info.durationMs <= 0 || end < s.info.durationMs - 1.0)) s.info.durationMs = end;
        // A seek may reach the end without yielding a frame to announce it, so the notice is sent
        // here and the owner is not left waiting.
        if (s.justSeeked) {
            s.justSeeked = false;
            notices_.push_back({MediaPlayerEvent::FinishedSeeking, MediaErrorCode::None, s.lastFrameMs, s.epoch, {}});
        }
        if (s.framesDecoded == 0) {
            notices_.push_back({MediaPlayerEvent::Error, MediaErrorCode::DecodeFailed, 0, 0, name + ": no frame could be decoded"});
        }
    };

    // Decoding.
    while (true) {
        double seekTo = -1;
        {
            std::unique_lock guard(lock_);
            // After the end the thread sleeps here until a seek or stop. Waiting for a free slot
            // before reading also holds back the sound, which shares the same loop.
            wake_.wait(guard, [&] { return s.stop || s.seekPending || (!s.eof && !s.free.empty()); });
            if (s.stop) break;
            if (s.seekPending) {
                s.seekPending = false;
                s.eof = false;
                s.justSeeked = true;
                seekTo = s.seekMs;
            }
        }
        if (seekTo >= 0) {
            // 2000 ms at a time base of 1/90000 is 180000 ticks, plus the stream's start. If that
            // seek fails, the clip restarts from its beginning.
            const auto target = static_cast<std::int64_t>(seekTo / 1000.0 / av_q2d(s.videoBase)) + s.videoStart;
            if (av_seek_frame(s.format, s.videoIndex, target, AVSEEK_FLAG_BACKWARD) < 0)
                av_seek_frame(s.format, s.videoIndex, s.videoStart, AVSEEK_FLAG_BACKWARD);
            // Drops frames and sound kept from before the seek, and lets a decoder that was
            // drained at the end take packets again.
            avcodec_flush_buffers(s.video);
            if (s.audio) avcodec_flush_buffers(s.audio);
            if (options_.audio) options_.audio->Discard();
            s.badRun = 0;
            continue;
        }
        rc = av_read_frame(s.format, s.packet);
        if (rc < 0) {
            // The end, a cut-off file or an unreadable rest: all end the clip where it stands.
            endOfClip();
            continue;
        }
        if (s.packet->stream_index == s.videoIndex) {
            rc = avcodec_send_packet(s.video, s.packet);
            av_packet_unref(s.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                bool undecodable = false;
                {
                    std::lock_guard guard(lock_);
                    ++s.badPackets;
                    // Only a clip that has never produced a frame is given up, at the 64th refusal
                    // in a row; later damage is just counted.
                    undecodable = ++s.badRun >= kMaxBadRun && s.framesDecoded == 0;
                    if (undecodable) s.eof = true;
                }
                if (undecodable) Post({MediaPlayerEvent::Error, MediaErrorCode::DecodeFailed, 0, 0, name + ": its video packets do not decode"});
                continue;
            }
            s.badRun = 0;
            // The result can be ignored: the loop checks for stop and seek before it reads on.
            receiveVideo();
        } else if (s.packet->stream_index == s.audioIndex && s.audio) {
            if (avcodec_send_packet(s.audio, s.packet) >= 0) receiveAudio();
            av_packet_unref(s.packet);
        } else {
            av_packet_unref(s.packet);
        }
    }
}

} // namespace engine
