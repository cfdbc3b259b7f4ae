// Video: decoding alone, decoding with the conversion to bottom-up RGBA (the decoder thread's work per
// frame), and the main thread's cost of taking a decoded frame into the texture; at 640 x 360 and 1280 x 720.
#include "engine/image/Texture2D.h"
#include "engine/video/VideoDecoder.h"
#include "support/VideoClips.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <unistd.h>

namespace {

// One clip per size, made once per run in a temporary folder that goes at exit.
struct ClipFolder {
    // The process id in the name keeps two runs at the same time from sharing, or deleting, each
    // other's folder.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("zs-bench-video-" + std::to_string(::getpid()));
    ~ClipFolder() {
        // With an error code the removal reports failure instead of throwing, which would end the
        // program if it left this destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Makes the clip on the first request and returns the stored path afterwards. Clips are keyed by
// width alone, so the sizes in use must differ in width. On failure the path is empty, which
// callers must check, and the next request tries again. The returned reference stays valid as
// other sizes are added, since map elements do not move.
const std::string& Clip(int width, int height) {
    static ClipFolder folder;
    static std::map<int, std::string> clips;
    auto& path = clips[width];
    if (path.empty()) {
        std::filesystem::create_directories(folder.path);
        path = (folder.path / (std::to_string(width) + ".mp4")).string();
        testing_support::ClipSpec spec;
        spec.width = width;
        spec.height = height;
        // 25 frames per second for 4 seconds give 100 frames, with a keyframe asked for every 25,
        // or once a second.
        spec.fps = 25;
        spec.seconds = 4;
        spec.keyframeEvery = 25;
        spec.withSound = false;
        if (!testing_support::MakeClip(path, spec)) path.clear();
    }
    return path;
}

void DecodeAlone(benchmark::State& state) {
    const std::string& path = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the clip");
    AVFormatContext* format = nullptr;
    avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        bool got = false;
        // A decoder may need several packets before it gives out its first picture, so one
        // iteration reads until a frame arrives, not just one packet.
        while (!got) {
            if (av_read_frame(format, packet) < 0) {
                // At the end of the file reading starts again at the beginning, so the benchmark
                // can run longer than the clip. The flush has to follow the seek: it drops what
                // the decoder still holds from before the jump.
                av_seek_frame(format, index, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(context);
                continue;
            }
            if (packet->stream_index == index) avcodec_send_packet(context, packet);
            // Each packet read holds a reference that must be released, including packets of other
            // streams that were never sent to the decoder.
            av_packet_unref(packet);
            got = avcodec_receive_frame(context, frame) == 0;
        }
        benchmark::DoNotOptimize(frame->data[0]);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

// Waits (untimed) for the decoder's next frame and takes it; returns the seconds the take cost.
double TakeNext(engine::VideoDecoder& decoder, std::vector<std::uint8_t>& pixels, double& time, bool timeTake,
                engine::Texture2D* texture) {
    // The start time is taken anew on every attempt, so only the attempt that yields a frame is
    // counted, not the waiting before it.
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        const engine::VideoDecoder::Step step = decoder.Advance(time, time + 1e9, pixels);
        if (step.tookFrame) {
            // Sits between the two clock readings, so handing the pixels to the texture is part of
            // the reported cost.
            if (texture) texture->SwapRawData(pixels);
            const auto end = std::chrono::steady_clock::now();
            // Carries the position to the next call: the caller passes the same variable again,
            // and the next Advance starts from this frame's time.
            time = step.timeMs;
            return timeTake ? std::chrono::duration<double>(end - start).count() : 0.0;
        }
        // When the clip has run out, both the decoder and the caller's time go back to 0, so that
        // the two agree and frames keep coming.
        if (step.drained) {
            decoder.Seek(0);
            time = 0;
        }
        // Offers the core to other threads, the decoder's among them, before asking again.
        std::this_thread::yield();
    }
}

engine::VideoDecoder::Options OptionsFor(const std::string& path) {
    engine::VideoDecoder::Options options;
    options.path = path;
    options.queueFrames = 4;
    return options;
}

// Polls for the decoder's notices, whichever of ready or error comes first deciding the result.
// After 5000 tries with a sleep of at least 1 ms each, so no sooner than 5 seconds, it gives up
// and returns false.
bool WaitReady(engine::VideoDecoder& decoder) {
    std::vector<engine::VideoDecoder::Notice> notices;
    for (int i = 0; i < 5000; ++i) {
        decoder.TakeNotices(notices);
        for (auto& n : notices) {
            if (n.kind == engine::MediaPlayerEvent::ReadyToPlay) return true;
            if (n.kind == engine::MediaPlayerEvent::Error) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Frames per second through the whole decoder thread: demux, decode, convert, queue.
void DecodeAndConvert(benchmark::State& state) {
    const std::string& path = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the clip");
    engine::VideoDecoder decoder(OptionsFor(path));
    if (!WaitReady(decoder)) return state.SkipWithError("the clip did not open");
    // Four bytes per pixel: 640 x 360 needs 921600 bytes. The same buffer is passed to every take.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(state.range(0) * state.range(1) * 4));
    double time = 0;
    // The returned seconds are not used here; the loop's own time, waiting included, is the
    // result, so it shows how fast the decoder thread delivers.
    for (auto _ : state) TakeNext(decoder, pixels, time, false, nullptr);
}

// The main thread's share: taking a decoded frame off the queue into the texture.
void TakeFrame(benchmark::State& state) {
    const std::string& path = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the clip");
    engine::VideoDecoder decoder(OptionsFor(path));
    if (!WaitReady(decoder)) return state.SkipWithError("the clip did not open");
    engine::Texture2D texture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::uint8_t> pixels(texture.RawData().size());
    double time = 0;
    // Only the seconds given to SetIterationTime count, which is why this benchmark is registered
    // with UseManualTime. Waiting for the decoder stays out of the figure.
    for (auto _ : state) state.SetIterationTime(TakeNext(decoder, pixels, time, true, &texture));
}

} // namespace

BENCHMARK(DecodeAlone)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time matters here because the decoding runs on another thread, whose work the main
// thread's CPU time would not include.
BENCHMARK(DecodeAndConvert)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TakeFrame)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond)->UseManualTime();
