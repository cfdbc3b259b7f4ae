/*
 * Turns requests such as Play, Seek or Stop into objectives of a state machine, whose states
 * command the media player as they are entered. The player answers with events: HandleVideoEvent
 * passes their names to the machine as triggers, then raises the matching notices for the owner.
 * Update polls the player once a frame for what no event tells, above all that the clip's time has
 * begun to move. SetUp builds the machine before it listens to the player, and the requests that
 * set objectives call it themselves, so they need no prior Initialize.
 */
#include "video/TesselVideoPlayer.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/ScreenSleep.h"
#include "engine/video/SubtitlesUI.h"
#include "engine/video/VideoDisplays.h"

namespace Tessel::Tidbits {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

} // namespace

void TesselVideoPlayer::BuildMachine() {
    using ObjectiveMachine::Objective;
    using ObjectiveMachine::State;
    idle_ = std::make_shared<State>("idle");
    // Zeroed times and a cleared flag let Update detect movement afresh for this clip; the cleared
    // flag also keeps the sound off through CheckMute. videoPath_ is read here, so it must be set
    // before the objective that leads here.
    loading_ = std::make_shared<State>("loading", [this] {
        frameTimes_[0] = frameTimes_[1] = 0;
        activelyPlayingCalledForLoad_ = false;
        if (auto* mp = mediaPlayer_.Get()) mp->OpenMedia(videoPath_);
    });
    playable_ = std::make_shared<State>("playable", [this] {
        if (auto* mp = mediaPlayer_.Get()) mp->Play();
    });
    ready_ = std::make_shared<State>("ready", [this] {
        if (auto* mp = mediaPlayer_.Get()) mp->Pause();
        EventLog(" video ready");
        OnVideoReady.Raise();
    });
    playing_ = std::make_shared<State>("playing", [this] {
        auto* mp = mediaPlayer_.Get();
        // A player already running is left as it is. Otherwise the screen is held awake from here
        // until stopping_ or OnDestroy; paused_ does not let it go.
        if (!mp || mp->IsPlaying()) return;
        engine::ScreenSleep::SetKeepAwake(true);
        keptAwake_ = true;
        mp->Play();
    });
    paused_ = std::make_shared<State>("paused", [this] {
        auto* mp = mediaPlayer_.Get();
        // A load reaches paused_ from ready_, which has already told the player to pause; the
        // early return then keeps OnVideoPaused from being raised for a mere load.
        if (!mp || mp->IsPaused()) return;
        mp->Pause();
        EventLog(" video paused");
        OnVideoPaused.Raise();
    });
    finishedPlaying_ = std::make_shared<State>("finishedPlaying");
    seeking_ = std::make_shared<State>(
        "seeking",
        [this] {
            seekPlayTimer_ = 0;
            seekStartTime_ = CurrentTime();
            FastSeek();
        },
        [this] { OnSeekFinished.Raise(); });
    stopping_ = std::make_shared<State>("stopping", [this] {
        if (auto* mp = mediaPlayer_.Get()) {
            mp->CloseMedia();
            mp->Stop();
        }
        engine::ScreenSleep::SetKeepAwake(false);
        keptAwake_ = false;
    });

    machine_ = std::make_unique<ObjectiveMachine::ObjectiveMachine>(idle_, false);
    auto& m = *machine_;
    const auto instant = ObjectiveMachine::kInstant;
    // The target comes first, its sources last: this line leads from stopping_ to idle_. Trigger
    // names below must match what MediaPlayerEventName returns, since HandleVideoEvent fires that
    // text unchanged; StartedActivelyPlaying comes from Update instead.
    m.AddTransitionsTo(instant, idle_, {stopping_});
    m.AddTransitionsTo(instant, stopping_, {loading_, playable_, ready_, playing_, paused_, seeking_, finishedPlaying_});
    m.AddTransitionsTo("Error", stopping_, {loading_, playable_, ready_, playing_, paused_, seeking_});
    m.AddTransitionsTo(instant, loading_, {idle_, playable_, ready_, playing_, paused_, seeking_});
    m.AddTransitionsTo("ReadyToPlay", playable_, {loading_});
    m.AddTransitionsTo("StartedActivelyPlaying", ready_, {playable_});
    m.AddTransitionsTo(instant, playing_, {paused_, ready_});
    // FinishedSeeking has three targets out of seeking_: playing_, paused_ and seeking_ itself.
    // The steps of play_, pause_ and seek_ each name a different one, so the objective decides
    // where a finished seek leads.
    m.AddTransitionsTo("FinishedSeeking", playing_, {seeking_});
    m.AddTransitionsTo(instant, paused_, {ready_, playing_});
    m.AddTransitionsTo("FinishedSeeking", paused_, {seeking_});
    m.AddTransitionsTo("FinishedPlaying", finishedPlaying_, {playing_});
    m.AddTransitionsTo(instant, seeking_, {ready_, playing_, paused_});
    m.AddTransitionsTo("FinishedSeeking", seeking_, {seeking_});

    stop_ = std::make_shared<Objective>(idle_, stopping_);
    stop_->AddStep(stopping_, idle_);
    pause_ = std::make_shared<Objective>(paused_);
    pause_->AddSteps({idle_, loading_, playable_, ready_, paused_});
    pause_->AddStep(playing_, paused_);
    pause_->AddStep(seeking_, paused_);
    pause_->AddStep(stopping_, idle_);
    play_ = std::make_shared<Objective>(playing_);
    play_->AddSteps({idle_, loading_, playable_, ready_, playing_});
    play_->AddStep(paused_, playing_);
    play_->AddStep(seeking_, playing_);
    play_->AddStep(stopping_, idle_);
    // Playing again after the end goes the whole way round through stopping_, idle_, loading_,
    // playable_ and ready_: the clip is opened anew, not rewound.
    play_->AddStep(finishedPlaying_, stopping_);
    seek_ = std::make_shared<Objective>(seeking_);
    seek_->AddSteps({idle_, loading_, playable_, ready_, seeking_});
    seek_->AddStep(playing_, seeking_);
    seek_->AddStep(paused_, seeking_);
    seek_->AddStep(seeking_, seeking_);
    seek_->AddStep(stopping_, idle_);
    readyObjective_ = std::make_shared<Objective>(ready_);
    m.SetStateLogging(StateLogging);
}

void TesselVideoPlayer::SetUp() {
    if (initialized_) return;
    initialized_ = true;
    BuildMachine();
    engine::SceneObject* object = Owner();
    // A player already on the object wins, then the world's MediaPlayerMaker if its function is
    // set, and last a new engine::MediaPlayer. Should the maker return null, the machine still
    // exists and its states skip their player calls.
    engine::MediaPlayerBase* mp = object->GetComponent<engine::MediaPlayerBase>();
    if (!mp) {
        auto* maker = GetWorld() ? GetWorld()->FindSubsystem<MediaPlayerMaker>() : nullptr;
        mp = maker && maker->make ? maker->make(*object) : object->AddComponent<engine::MediaPlayer>();
    }
    mediaPlayer_ = mp;
    // Opening and starting are the machine's: this player has no auto-open or auto-start to switch off.
    if (mp) mp->Events.Add(this, [this](engine::MediaPlayerEvent kind, engine::MediaErrorCode code) { HandleVideoEvent(kind, code); });
}

void TesselVideoPlayer::Initialize(engine::MeshRenderer* mesh) {
    SetUp();
    mesh_ = mesh;
    if (!mesh) return;
    auto* apply = mesh->Owner()->GetComponent<engine::ApplyToMesh>();
    if (!apply) apply = mesh->Owner()->AddComponent<engine::ApplyToMesh>();
    apply->meshRenderer = mesh;
    apply->mediaPlayer = mediaPlayer_.Get();
}

void TesselVideoPlayer::Initialize(engine::DisplayUGUI* uiDisplay) {
    SetUp();
    displayUgui_ = uiDisplay;
    if (!uiDisplay) return;
    uiDisplay->scaleMode = engine::DisplayUGUI::ScaleMode::StretchToFill;
    uiDisplay->mediaPlayer = mediaPlayer_.Get();
}

void TesselVideoPlayer::SetClip(const std::string& videoPath, const std::string& subtitlesPath, engine::SubtitlesUI* subtitlesUI) {
    engine::Debug::Log("TesselVideoPlayer.SetClip(" + videoPath + ") called.", this);
    SetUp();
    videoPath_ = videoPath;
    if (auto* mp = mediaPlayer_.Get()) {
        // A clip without subtitles must not show the cues of the one before.
        if (!subtitlesPath.empty() && subtitlesUI) {
            mp->EnableSubtitles(subtitlesPath);
            subtitlesUI->mediaPlayer = mp;
        } else {
            mp->DisableSubtitles();
        }
    }
    StartLoading();
}

void TesselVideoPlayer::StartLoading() {
    engine::Debug::Log("TesselVideoPlayer.StartLoading() called.", this);
    SetUp();
    // Stop has to come first: it clears the objectives, so a pause_ set before it would be lost.
    if (!In(idle_)) Stop();
    machine_->SetObjective(pause_, 0);
}

void TesselVideoPlayer::Play() {
    SetUp();
    chunkStopTime_ = LENGTH_UPPER_LIMIT;
    machine_->SetObjective(play_, 0);
}

void TesselVideoPlayer::Pause(bool pause) {
    engine::Debug::Log(std::string("TesselVideoPlayer.Pause(") + TrueFalse(pause) + ") called.", this);
    SetUp();
    // Pause(false) sets the same objective as Play, so it also starts a clip that is still idle.
    machine_->SetObjective(pause ? pause_ : play_, 0);
}

void TesselVideoPlayer::Stop() {
    SetUp();
    machine_->ClearObjectives();
    if (!In(idle_)) machine_->SetObjective(stop_, 2);
}

void TesselVideoPlayer::Seek(float timeSeconds) {
    SetUp();
    // Kept outside the objective: FastSeek reads it on entering seeking_ and again after a stall,
    // so the latest request counts.
    seekTime_ = timeSeconds;
    machine_->SetObjective(seek_, 1);
}

void TesselVideoPlayer::Mute(bool mute) {
    // The wish is kept apart from the player's own setting: Mute(false) during the pre-roll or a
    // seek stays silent until CheckMute finds both over.
    muteValue_ = mute;
    CheckMute();
}

void TesselVideoPlayer::SetAudioVolume(float volume) {
    if (volume < 0 || volume > 1) {
        engine::Debug::LogError("Volume must be between 0 and 1", this);
        return;
    }
    if (auto* mp = mediaPlayer_.Get()) mp->SetVolume(volume);
}

void TesselVideoPlayer::ManualFinishedSeeking() { HandleVideoEvent(engine::MediaPlayerEvent::FinishedSeeking, engine::MediaErrorCode::None); }

float TesselVideoPlayer::VideoLength() const {
    auto* mp = mediaPlayer_.Get();
    return mp ? static_cast<float>(mp->DurationMs() / 1000.0) : 0.0f;
}

float TesselVideoPlayer::CurrentTime() const {
    auto* mp = mediaPlayer_.Get();
    return mp ? static_cast<float>(mp->CurrentTimeMs() / 1000.0) : 0.0f;
}

bool TesselVideoPlayer::IsReady() const {
    engine::Debug::Log(StateName(), this);
    // seeking_ does not count, so a loaded clip reads as not ready while a seek is under way.
    return In(ready_) || In(playing_) || In(paused_);
}

const std::string& TesselVideoPlayer::StateName() const {
    static const std::string idle = "idle";
    return machine_ ? machine_->CurrentState()->Name() : idle;
}

void TesselVideoPlayer::EventLog(const std::string& what) const {
    if (EventLogging) engine::Debug::Log(Owner()->Name() + what, this);
}

void TesselVideoPlayer::FastSeek() {
    auto* mp = mediaPlayer_.Get();
    if (!mp) return;
    mp->SeekFast(static_cast<double>(seekTime_) * 1000.0);
    engine::Debug::LogWarning(std::string("Post SeekFast IsSeeking: ") + TrueFalse(mp->IsSeeking()), this);
}

void TesselVideoPlayer::DoOnVideoError() {
    engine::Debug::Log("TesselVideoPlayer.DoOnVideoError() called.", this);
    EventLog(" video error");
    OnVideoError.Raise();
}

void TesselVideoPlayer::HandleVideoEvent(engine::MediaPlayerEvent kind, engine::MediaErrorCode code) {
    using engine::MediaPlayerEvent;
    const char* name = engine::MediaPlayerEventName(kind);
    EventLog(std::string(" plugin event: ") + name);
    // The machine hears of the event before the error report and the notices, so a request made by
    // a listener is set after this trigger.
    machine_->Trigger(name);
    if (code != engine::MediaErrorCode::None) {
        engine::Debug::LogError(Owner()->Name() + "TesselVideoPlayer error: " + engine::MediaErrorCodeName(code), this);
        DoOnVideoError();
    }
    switch (kind) {
    case MediaPlayerEvent::Started:
        EventLog(" video started");
        OnVideoStarted.Raise();
        break;
    case MediaPlayerEvent::FirstFrameReady: OnVideoFirstFrameReady.Raise(); break;
    case MediaPlayerEvent::FinishedPlaying:
        EventLog(" video ended");
        OnVideoEnded.Raise();
        break;
    case MediaPlayerEvent::Stalled:
        // A stall is answered by repeating the command of the current state; in states other than
        // these two nothing is done.
        if (auto* mp = mediaPlayer_.Get()) {
            if (In(playing_))
                mp->Play();
            else if (In(seeking_))
                FastSeek();
        }
        break;
    default: break;
    }
}

void TesselVideoPlayer::CheckMute() {
    auto* mp = mediaPlayer_.Get();
    if (!mp) return;
    // One of the three grounds is enough for silence. After a load with muteValue_ false, sound
    // returns in the same Update that sees the time move.
    const bool required = In(seeking_) || !activelyPlayingCalledForLoad_ || muteValue_;
    if (mp->IsMuted() != required) mp->SetMuted(required);
}

void TesselVideoPlayer::Update() {
    auto* mp = mediaPlayer_.Get();
    if (!mp || !machine_) return;
    const bool seeking = In(seeking_);
    if (seeking) engine::Debug::Log(std::string("in seeking state. mediaPlayer IsSeeking: ") + TrueFalse(mp->IsSeeking()), this);
    frameTimes_[1] = frameTimes_[0];
    frameTimes_[0] = CurrentTime();
    if (seeking && !mp->IsSeeking()) {
        // Ends a seek for which no FinishedSeeking event arrives. With frames of 0.25 s the sum
        // passes 1 on the fifth, at 1.25, as 1.0 is not enough. Frames in which the player is
        // still seeking add nothing and do not reset the sum.
        seekPlayTimer_ += engine::Time::DeltaTime();
        if (seekPlayTimer_ > 1.0f) machine_->Trigger("FinishedSeeking");
    }
    // Movement counts only from a reading that is not 0: with times 0, 0.04, 0.08 the step to 0.08
    // fires the trigger, the jump from 0 to 0.04 does not. The flag makes it fire once per load.
    if (!activelyPlayingCalledForLoad_ && frameTimes_[0] > frameTimes_[1] && frameTimes_[1] != 0) {
        activelyPlayingCalledForLoad_ = true;
        machine_->Trigger("StartedActivelyPlaying");
    }
    // Restarts a player that dropped out of playback. A stall is left to the Stalled event, and a
    // finished clip must be left alone or it could begin again before finishedPlaying_ is reached.
    if (In(playing_) && !mp->IsPlaying() && !mp->IsStalled() && !mp->IsFinished()) mp->Play();
    CheckMute();
}

void TesselVideoPlayer::OnDestroy() {
    // No notice may reach an owner after this: the clip is closed without passing through the machine.
    OnVideoEnded.Clear();
    OnVideoStarted.Clear();
    OnVideoPaused.Clear();
    OnVideoReady.Clear();
    OnVideoError.Clear();
    OnVideoFirstFrameReady.Clear();
    OnSeekFinished.Clear();
    if (auto* mp = mediaPlayer_.Get()) mp->CloseMedia();
    // The setting is shared, so it is released here only if this player took it.
    if (keptAwake_) engine::ScreenSleep::SetKeepAwake(false);
    engine::World* world = GetWorld();
    if (!world) return;
    // The mesh goes together with the object that carries it, the display by itself.
    if (auto* mesh = mesh_.Get(); mesh && !mesh->Owner()->IsDestroying()) world->Destroy(mesh->Owner());
    if (auto* display = displayUgui_.Get(); display && !display->IsDestroying()) world->Destroy(display);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::TesselVideoPlayer) {
    using P = Tessel::Tidbits::TesselVideoPlayer;
    type.Base<engine::Behaviour>()
        .Field("StateLogging", &P::StateLogging)
        .Field("EventLogging", &P::EventLogging)
        .Property("VideoPath", &P::VideoPath)
        .Property("VideoLength", &P::VideoLength)
        .Property("CurrentTime", &P::CurrentTime)
        .Property("IsPlaying", &P::IsPlaying)
        .Property("IsPaused", &P::IsPaused)
        .Property("IsSeeking", &P::IsSeeking)
        .Property("StateName", &P::StateName)
        .Method("Play", &P::Play)
        .Method("Pause", &P::Pause)
        .Method("Stop", &P::Stop)
        .Method("Seek", &P::Seek)
        .Method("Mute", &P::Mute)
        .Method("SetAudioVolume", &P::SetAudioVolume)
        .Method("ManualFinishedSeeking", &P::ManualFinishedSeeking);
}
