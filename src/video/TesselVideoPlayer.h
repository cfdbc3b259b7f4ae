// TesselVideoPlayer: one clip on a media player, its asynchronous life kept in an objective machine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/video/MediaPlayerBase.h"
#include "scripting/objectives/ObjectiveMachine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayUGUI;
class MeshRenderer;
class SubtitlesUI;
class World;
} // namespace engine

namespace Tessel::Tidbits {

/// Which media player a TesselVideoPlayer puts on its object when it finds none there: by default the
/// one over FFmpeg. A world's own choice, so a test hands its players a scripted one.
struct MediaPlayerMaker {
    explicit MediaPlayerMaker(engine::World&) {}
    std::function<engine::MediaPlayerBase*(engine::SceneObject&)> make;
};

/// Made at run time by VideoHelper on a child object. Each request sets an objective; the media player's
/// events and the per-frame checks fire the machine's triggers. Loading pre-rolls the clip: it opens and
/// plays muted until its time really moves, then pauses on that frame.
class TesselVideoPlayer : public engine::Behaviour {
public:
    static constexpr float LENGTH_UPPER_LIMIT = 10000;

    bool StateLogging = false;
    bool EventLogging = false;

    engine::Event<> OnVideoEnded, OnVideoStarted, OnVideoPaused, OnVideoReady, OnVideoError, OnVideoFirstFrameReady,
        OnSeekFinished;

    void Initialize(engine::MeshRenderer* mesh);
    void Initialize(engine::DisplayUGUI* uiDisplay);

    /// Subtitles load only with both a path and a UI element; otherwise the clip shows none.
    void SetClip(const std::string& videoPath, const std::string& subtitlesPath, engine::SubtitlesUI* subtitlesUI);
    void StartLoading();
    void Play();
    void Pause(bool pause);
    void Stop();
    void Seek(float timeSeconds);
    void Mute(bool mute);
    void SetAudioVolume(float volume);
    void ManualFinishedSeeking();

    const std::string& VideoPath() const { return videoPath_; }
    float VideoLength() const;
    float CurrentTime() const;
    bool IsPlaying() const { return In(playing_); }
    bool IsPaused() const { return In(paused_); }
    bool IsSeeking() const { return In(seeking_); }
    /// Logs the current state's name.
    bool IsReady() const;
    /// The current state's name ("idle" before set-up).
    const std::string& StateName() const;
    engine::MediaPlayerBase* MediaPlayer() const { return mediaPlayer_.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    using StatePtr = ObjectiveMachine::StatePtr;
    using ObjectivePtr = ObjectiveMachine::ObjectivePtr;

    void SetUp();
    void BuildMachine();
    bool In(const StatePtr& state) const { return machine_ && machine_->CurrentState() == state; }
    void HandleVideoEvent(engine::MediaPlayerEvent kind, engine::MediaErrorCode code);
    void FastSeek();
    void CheckMute();
    void DoOnVideoError();
    void EventLog(const std::string& what) const;

    std::string videoPath_;
    engine::Ref<engine::MeshRenderer> mesh_;
    engine::Ref<engine::DisplayUGUI> displayUgui_;
    engine::Ref<engine::MediaPlayerBase> mediaPlayer_;
    float seekTime_ = 0;
    float chunkStopTime_ = LENGTH_UPPER_LIMIT;
    bool initialized_ = false;
    std::unique_ptr<ObjectiveMachine::ObjectiveMachine> machine_;
    StatePtr idle_, loading_, playable_, ready_, playing_, paused_, finishedPlaying_, seeking_, stopping_;
    ObjectivePtr stop_, play_, pause_, seek_, readyObjective_;
    float frameTimes_[2] = {0, 0};
    float seekPlayTimer_ = 0;
    float seekStartTime_ = 0;
    bool activelyPlayingCalledForLoad_ = false;
    bool muteValue_ = false;
    bool keptAwake_ = false;
};

} // namespace Tessel::Tidbits
