/*
 * Plays a timeline by moving a clock and firing what each step passes. Update feeds the frame's
 * seconds to Advance, which moves the time, calls Pass for the stretch just covered, and at the
 * end holds, stops or wraps. Pass looks up each track's bound component and either notifies a
 * receiver or starts an animator state. Those reactions can call back into the player, so the time
 * is moved before they run and the asset and state are checked again afterwards.
 */
#include "engine/animation/PlayableDirector.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PlayableDirector::SetPlayableAsset(std::shared_ptr<const TimelineAsset> asset) {
    if (asset == asset_) return;
    asset_ = std::move(asset);
    state_ = PlayState::Stopped;
    time_ = 0;
}

// Negative times become 0. While playing or paused, what sits exactly at the new time is not due;
// from a stop, Play decides that afresh.
void PlayableDirector::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    fromStart_ = false;
}

void PlayableDirector::Play() {
    if (!asset_ || state_ == PlayState::Playing) return;
    BindUnboundTracksHere();
    // What sits at 0 is due when playing from the start; a time set by hand starts after itself.
    if (state_ == PlayState::Stopped) fromStart_ = time_ == 0;
    state_ = PlayState::Playing;
}

void PlayableDirector::Play(std::shared_ptr<const TimelineAsset> asset) {
    SetPlayableAsset(std::move(asset));
    Play();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    state_ = PlayState::Stopped;
    time_ = 0;
    // Raised last, so a listener sees time 0 and can call Play again, and a nested Stop returns at
    // once.
    Stopped.Raise(this);
}

void PlayableDirector::BindUnboundTracksHere() {
    SceneObject* owner = Owner();
    if (!owner) return;
    for (auto& track : asset_->tracks) {
        if (GetGenericBinding(&track)) continue;
        Component* here = track.kind == TrackKind::Signal ? static_cast<Component*>(owner->GetComponent<SignalReceiver>())
                                                          : static_cast<Component*>(owner->GetComponent<Animator>());
        if (here) SetGenericBinding(&track, here);
    }
}

// Tracks are told apart by address, so one from another asset gives -1 and the binding calls
// ignore it.
int PlayableDirector::TrackIndex(const TimelineTrack* track) const {
    if (!asset_ || !track) return -1;
    for (std::size_t i = 0; i < asset_->tracks.size(); ++i)
        if (&asset_->tracks[i] == track) return static_cast<int>(i);
    return -1;
}

PlayableDirector::Binding* PlayableDirector::FindBinding(std::size_t track) {
    // Bindings match on asset and index; those of earlier assets stay in the list and apply again
    // when that asset returns.
    for (auto& b : bindings_)
        if (b.asset == asset_ && b.track == track) return &b;
    return nullptr;
}

void PlayableDirector::SetGenericBinding(const TimelineTrack* track, Component* target) {
    const int i = TrackIndex(track);
    if (i < 0) return;
    if (auto* b = FindBinding(static_cast<std::size_t>(i)))
        b->target = target;
    else
        bindings_.push_back({asset_, static_cast<std::size_t>(i), target});
}

Component* PlayableDirector::GetGenericBinding(const TimelineTrack* track) const {
    const int i = TrackIndex(track);
    if (i < 0) return nullptr;
    auto* b = const_cast<PlayableDirector*>(this)->FindBinding(static_cast<std::size_t>(i));
    return b ? b->target.Get() : nullptr;
}

int PlayableDirector::BindTracks(std::string trackName, Component* target) {
    if (!asset_) return 0;
    int n = 0;
    for (auto& t : asset_->tracks)
        if (t.name == trackName) {
            SetGenericBinding(&t, target);
            ++n;
        }
    return n;
}

void PlayableDirector::Awake() {
    if (playOnAwake) Play();
}

void PlayableDirector::Update() { Advance(engine::Time::DeltaTime()); }

void PlayableDirector::Advance(double seconds) {
    if (state_ != PlayState::Playing || !asset_) return;
    const auto asset = asset_; // a listener may swap or drop the asset
    const double duration = asset->duration;
    const double from = time_;
    const double to = time_ + std::max(0.0, seconds);
    if (to < duration) {
        time_ = to;
        Pass(from, to);
        return;
    }
    // The end is reached in this step.
    time_ = duration;
    Pass(from, duration);
    if (asset_ != asset || state_ != PlayState::Playing) return;
    switch (extrapolationMode) {
    // The state stays Playing, but each later step covers duration to duration, an empty range, so
    // nothing fires twice.
    case DirectorWrapMode::Hold: return;
    case DirectorWrapMode::None: Stop(); return;
    case DirectorWrapMode::Loop:
        // A zero-length loop stays at 0; fmod by 0 would give NaN.
        if (duration <= 0) return;
        // A step longer than a pass plays the remainder only once.
        time_ = std::fmod(to - duration, duration);
        // Makes what sits at 0 due in the new pass. With a duration of 2, a step of 1 from 1.5
        // covers 1.5 to 2, then 0 to 0.5.
        fromStart_ = true;
        Pass(0, time_);
        return;
    }
}

void PlayableDirector::Pass(double from, double to) {
    // Read and cleared before anything fires, so a reaction that restarts the player can set it
    // for the next step.
    const bool inclusive = fromStart_;
    fromStart_ = false;
    // The start is left out and the end included: steps 0 to 1 and 1 to 2 fire a signal at 1 once,
    // in the first.
    auto due = [&](double t) { return (t > from || (inclusive && t >= from)) && t <= to; };
    const auto asset = asset_;
    for (std::size_t i = 0; i < asset->tracks.size(); ++i) {
        auto& track = asset->tracks[i];
        Binding* b = FindBinding(i);
        Component* target = b ? b->target.Get() : nullptr;
        if (!target) continue;
        if (track.kind == TrackKind::Signal) {
            auto* receiver = dynamic_cast<SignalReceiver*>(target);
            if (!receiver) continue;
            for (auto& s : track.signals)
                if (due(s.time)) receiver->Notify(s.name);
        } else if (auto* animator = dynamic_cast<Animator*>(target)) {
            // Only the start counts here; the clip's duration does not end the state.
            for (auto& c : track.clips)
                if (due(c.start)) animator->Play(c.state);
        }
        // A pause does not return here: the time has already moved on, so the remaining tracks
        // still get what was due in this step.
        if (asset_ != asset || state_ == PlayState::Stopped) return; // a reaction stopped or changed it
    }
}

} // namespace engine

ZS_REFLECT(engine::PlayState) {
    using P = engine::PlayState;
    type.Enum("Stopped", P::Stopped).Enum("Paused", P::Paused).Enum("Playing", P::Playing);
}

ZS_REFLECT(engine::DirectorWrapMode) {
    using W = engine::DirectorWrapMode;
    type.Enum("Hold", W::Hold).Enum("Loop", W::Loop).Enum("None", W::None);
}

ZS_REFLECT(engine::PlayableDirector) {
    using D = engine::PlayableDirector;
    // Play has two overloads, so each cast picks the one to register.
    type.Base<engine::Behaviour>()
        .Field("playOnAwake", &D::playOnAwake)
        .Field("extrapolationMode", &D::extrapolationMode)
        .SerializedProperty("PlayableAsset", &D::PlayableAsset, &D::SetPlayableAsset)
        .Property("Time", &D::Time, &D::SetTime)
        .Property("Duration", &D::Duration)
        .Property("State", &D::State)
        .Method("Play", static_cast<void (D::*)()>(&D::Play))
        .Method("Play", static_cast<void (D::*)(std::shared_ptr<const engine::TimelineAsset>)>(&D::Play))
        .Method("Pause", &D::Pause)
        .Method("Resume", &D::Resume)
        .Method("Stop", &D::Stop)
        .Method("BindTracks", &D::BindTracks);
}
