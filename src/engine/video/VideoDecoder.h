// VideoDecoder: one clip's decoder thread: demux, decode, RGBA frames into a bounded queue, sound into a stream.
#pragma once

#include "engine/video/MediaPlayerBase.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioStream;

/// Starts its thread at construction and stops and joins it at destruction (which may come at any
/// point: mid-open, mid-decode, mid-seek). Every other member is for the owning (main) thread.
/// Frames are RGBA rows bottom-up, converted on the decoder thread into buffers sized once at open; the
/// owner takes one by swapping buffers, so nothing is allocated per frame on either side.
class VideoDecoder {
public:
    struct Options {
        std::string path;
        /// Sound goes here at `audioRate` (stereo float); without a stream the clip's sound is not decoded.
        std::shared_ptr<AudioStream> audio;
        int audioRate = 0;
        /// Decoded frames held ahead of the clock.
        int queueFrames = 4;
        /// Larger frames are refused (LoadFailed).
        int maxWidth = 4096, maxHeight = 4096;
    };
    struct Notice {
        MediaPlayerEvent kind;
        MediaErrorCode code = MediaErrorCode::None;
        double ms = 0;            // FinishedSeeking: where it landed
        std::uint64_t epoch = 0;  // the seek it belongs to
        std::string message;      // Error: what went wrong, for the log
    };
    struct Info {
        int width = 0, height = 0;
        double durationMs = 0;
        bool hasAudio = false;
    };
    struct Step {
        double timeMs = 0;    // where the time may go: the wanted time, or less when frames are missing
        bool tookFrame = false;
        double frameMs = 0;   // the frame now in the owner's buffer
        bool stalled = false; // the wanted time was not reached for want of frames
        bool drained = false; // the clip's end was decoded and every frame taken
    };

    explicit VideoDecoder(Options options);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Moves the notices posted since the last call into `out` (cleared first).
    void TakeNotices(std::vector<Notice>& out);
    /// Valid once ReadyToPlay was posted.
    Info GetInfo() const;

    /// Drops the queued frames and seeks to the keyframe at or before `ms`; returns the seek's epoch,
    /// which its FinishedSeeking notice carries.
    std::uint64_t Seek(double ms);
    /// Advances from `currentMs` towards `wantMs`: frames up to the time reached are taken off the queue
    /// and the latest goes into `pixels` (swapped; it must be width * height * 4 bytes).
    Step Advance(double currentMs, double wantMs, std::vector<std::uint8_t>& pixels);

    /// Frames decoded so far and packets refused, for tests and benchmarks.
    std::uint64_t FramesDecoded() const;
    std::uint64_t BadPackets() const;

private:
    struct Impl;
    void Run();
    void Post(Notice notice);

    Options options_;
    std::unique_ptr<Impl> impl_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Notice> notices_;
    std::thread thread_;
};

} // namespace engine
