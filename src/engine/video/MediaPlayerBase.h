// MediaPlayerBase: the media player component as its users see it: requests, state, events, the frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture2D;
class Subtitles;
struct SubtitleCue;

enum class MediaPlayerEvent {
    ReadyToPlay,     ///< opened: duration and size are known, playback may start
    Started,         ///< playback started (each play request that starts it)
    FirstFrameReady, ///< the first frame of the clip is in the texture
    FinishedPlaying, ///< the last frame was shown and the clip's time ran out
    FinishedSeeking, ///< a seek landed; the time is the landing point
    Stalled,         ///< playing, and no decoded frame is there to show
    Unstalled,       ///< frames arrive again after a stall
    Closing,         ///< the clip is being closed
    Error,           ///< see the error code
};

enum class MediaErrorCode { None = 0, LoadFailed = 100, DecodeFailed = 200 };

const char* MediaPlayerEventName(MediaPlayerEvent kind);
const char* MediaErrorCodeName(MediaErrorCode code);

/// Times are in milliseconds of the clip. Requests and events belong to the main thread: events are
/// raised from the component's Update, in the order they happened, and never after it is destroyed.
/// A clip opens without starting; its time moves only while it plays, by the engine's unscaled frame
/// time, and holds while stalled.
class MediaPlayerBase : public Behaviour {
public:
    /// kind, error code (None unless kind is Error).
    Event<MediaPlayerEvent, MediaErrorCode> Events;

    /// Opens a file path or a file address ("file://..."); the result comes as ReadyToPlay or Error.
    /// Whatever was open is closed first. False when the request itself is refused (empty path).
    virtual bool OpenMedia(const std::string& pathOrAddress) = 0;
    virtual void CloseMedia() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    /// Pauses and goes back to the start.
    virtual void Stop() = 0;
    /// Jumps to the keyframe at or before `ms`; FinishedSeeking follows once it landed.
    virtual void SeekFast(double ms) = 0;

    virtual double CurrentTimeMs() const = 0;
    virtual double DurationMs() const = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsSeeking() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsStalled() const = 0;

    virtual void SetMuted(bool muted) = 0;
    virtual bool IsMuted() const = 0;
    /// 0..1; values outside are clamped.
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;

    /// The frame on show, RGBA rows bottom-up; null until the first frame. The same texture object
    /// lives while the clip's size stays, its pixels replaced frame by frame.
    virtual std::shared_ptr<Texture2D> Texture() const = 0;
    /// A new readable texture holding the frame on show; null when there is none.
    std::shared_ptr<Texture2D> ExtractFrame() const;
    /// Whether a still of the frame can be taken (a copy of the texture): always, here.
    static bool CanCopyFrame() { return true; }

    /// Loads subtitles from an .srt file (absolute path); false, logged, when the file cannot be read.
    bool EnableSubtitles(const std::string& path);
    void DisableSubtitles();
    /// The cue at the current time; null between cues or without subtitles.
    const SubtitleCue* CurrentCue() const;

    MediaPlayerBase();
    ~MediaPlayerBase() override;

private:
    std::unique_ptr<Subtitles> subtitles_;
};

} // namespace engine
