// A media player whose life the test scripts: requests are recorded, events and times are set by hand.
#pragma once

#include "engine/image/Texture2D.h"
#include "engine/video/MediaPlayerBase.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Events given to Emit are raised in the next Update, in order, as the real player raises them. Each
/// request goes into `requests` ("Open path", "Play", "Pause", "Stop", "Close", "Seek ms", "Mute 1",
/// "Volume 0.5") and sets the state a real player would, without any time passing: the test moves the
/// time with SetTime and finishes seeks with Emit(FinishedSeeking).
class ScriptedMediaPlayer : public engine::MediaPlayerBase {
public:
    std::vector<std::string> requests;
    /// Whether OpenMedia posts ReadyToPlay by itself.
    bool readyOnOpen = true;

    void Emit(engine::MediaPlayerEvent kind, engine::MediaErrorCode code = engine::MediaErrorCode::None) {
        pending_.emplace_back(kind, code);
    }
    void SetTime(double ms) { time_ = ms; }
    void SetDuration(double ms) { duration_ = ms; }
    void SetStalled(bool stalled) { stalled_ = stalled; }
    void SetFinished(bool finished) {
        finished_ = finished;
        if (finished) playing_ = false;
    }
    void SetSeeking(bool seeking) { seeking_ = seeking; }
    void SetTexture(std::shared_ptr<engine::Texture2D> texture) { texture_ = std::move(texture); }

    bool OpenMedia(const std::string& path) override {
        requests.push_back("Open " + path);
        open_ = !path.empty();
        time_ = 0;
        playing_ = finished_ = false;
        if (open_ && readyOnOpen) Emit(engine::MediaPlayerEvent::ReadyToPlay);
        return open_;
    }
    void CloseMedia() override {
        requests.push_back("Close");
        open_ = playing_ = finished_ = false;
    }
    void Play() override {
        requests.push_back("Play");
        playing_ = open_;
        finished_ = false;
    }
    void Pause() override {
        requests.push_back("Pause");
        playing_ = false;
    }
    void Stop() override {
        requests.push_back("Stop");
        playing_ = false;
        time_ = 0;
    }
    void SeekFast(double ms) override {
        requests.push_back("Seek " + std::to_string(static_cast<long long>(ms)));
        seeking_ = true;
    }
    double CurrentTimeMs() const override { return time_; }
    double DurationMs() const override { return duration_; }
    bool IsOpen() const override { return open_; }
    bool IsSeeking() const override { return seeking_; }
    bool IsPlaying() const override { return playing_; }
    bool IsPaused() const override { return open_ && !playing_ && !finished_; }
    bool IsFinished() const override { return finished_; }
    bool IsStalled() const override { return stalled_; }
    void SetMuted(bool muted) override {
        requests.push_back(std::string("Mute ") + (muted ? "1" : "0"));
        muted_ = muted;
    }
    bool IsMuted() const override { return muted_; }
    void SetVolume(float volume) override {
        requests.push_back("Volume " + std::to_string(volume));
        volume_ = volume;
    }
    float Volume() const override { return volume_; }
    std::shared_ptr<engine::Texture2D> Texture() const override { return texture_; }

protected:
    void Update() override {
        auto raising = std::move(pending_);
        pending_.clear();
        for (auto [kind, code] : raising) {
            if (kind == engine::MediaPlayerEvent::FinishedSeeking) seeking_ = false;
            Events.Raise(kind, code);
        }
    }

private:
    std::vector<std::pair<engine::MediaPlayerEvent, engine::MediaErrorCode>> pending_;
    std::shared_ptr<engine::Texture2D> texture_;
    double time_ = 0, duration_ = 0;
    float volume_ = 1;
    bool open_ = false, playing_ = false, finished_ = false, stalled_ = false, seeking_ = false, muted_ = false;
};

} // namespace testing_support
