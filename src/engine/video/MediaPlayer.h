// MediaPlayer: the media player over FFmpeg: a decoder thread per open clip, frames into a texture,
// sound into the output mixer.
#pragma once

#include "engine/video/MediaPlayerBase.h"
#include "engine/video/VideoDecoder.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioStream;

/// Each frame's Update (main thread) delivers the decoder's notices, moves the time on by the unscaled
/// frame time while playing, puts the frame due into the texture and raises the events. The time holds
/// while frames are missing (stalled), so the frame on show always belongs to the time. The sound
/// plays on Mixer::Output() when there is one at open (else it is not decoded), through the group named
/// `audioGroup` (the master when empty or unknown).
class MediaPlayer : public MediaPlayerBase {
public:
    /// Mixer group of the sound, looked up at open.
    std::string audioGroup;
    /// Decoded frames held ahead of the clock, 2..16, taken at open.
    int queueFrames = 4;

    bool OpenMedia(const std::string& pathOrAddress) override;
    void CloseMedia() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SeekFast(double ms) override;

    double CurrentTimeMs() const override { return timeMs_; }
    double DurationMs() const override { return durationMs_; }
    bool IsOpen() const override { return decoder_ != nullptr; }
    bool IsSeeking() const override { return seeking_; }
    bool IsPlaying() const override { return playing_; }
    bool IsPaused() const override { return decoder_ && !playing_ && !finished_; }
    bool IsFinished() const override { return finished_; }
    bool IsStalled() const override { return stalled_; }
    void SetMuted(bool muted) override;
    bool IsMuted() const override { return muted_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }
    std::shared_ptr<Texture2D> Texture() const override { return firstFrame_ ? texture_ : nullptr; }

    const std::string& Path() const { return path_; }
    /// The clip's frame size (0 until ready).
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The stream the sound goes to, null without one.
    const std::shared_ptr<AudioStream>& Sound() const { return audio_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Post(MediaPlayerEvent kind, MediaErrorCode code = MediaErrorCode::None);
    void Deliver();
    void HandleNotice(VideoDecoder::Notice& notice);
    void ShowFrame(double wantMs);
    void Release();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<AudioStream> audio_;
    std::shared_ptr<Texture2D> texture_;
    std::vector<std::uint8_t> pixels_; // the buffer traded with the decoder for each new frame
    std::vector<VideoDecoder::Notice> notices_;
    std::vector<std::pair<MediaPlayerEvent, MediaErrorCode>> pending_, raising_;
    std::string path_;
    double timeMs_ = 0, durationMs_ = 0;
    int width_ = 0, height_ = 0;
    std::uint64_t seekEpoch_ = 0;
    bool ready_ = false, playing_ = false, finished_ = false, stalled_ = false, seeking_ = false;
    bool announced_ = false, firstFrame_ = false, showLanding_ = false, failed_ = false;
    bool muted_ = false;
    float volume_ = 1.0f;
};

} // namespace engine
