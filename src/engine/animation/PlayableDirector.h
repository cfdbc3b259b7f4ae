// PlayableDirector: plays a timeline asset, fires its signals and drives the animators bound to its tracks.
#pragma once

#include "engine/animation/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PlayState { Stopped, Paused, Playing };

/// What happens when the time reaches the duration: None stops (time back to 0, Stopped raised),
/// Hold stays playing at the last frame, Loop starts the next pass.
enum class DirectorWrapMode { Hold, Loop, None };

/// Time advances in the frame's Update by scaled seconds, so a time scale of 0 holds it; an inactive or
/// disabled player stands still. Signals fire once per pass when the time passes them: at exactly 0
/// when playing from 0, at exactly the end before a stop or a wrap, never at a time set by hand.
class PlayableDirector : public Behaviour {
public:
    /// Plays the asset when the component wakes (scene data sets it before then).
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;

    const std::shared_ptr<const TimelineAsset>& PlayableAsset() const { return asset_; }
    /// A different asset stops the player quietly (no Stopped) at time 0.
    void SetPlayableAsset(std::shared_ptr<const TimelineAsset> asset);

    /// Seconds from the start of the asset. Setting it jumps without firing what lies between.
    double Time() const { return time_; }
    void SetTime(double seconds);
    double Duration() const { return asset_ ? asset_->duration : 0.0; }
    PlayState State() const { return state_; }

    /// From the current time: 0 after a stop, or where it was paused or set; nothing when playing or
    /// without an asset. A track still unbound then plays on this object: a signal track on its
    /// SignalReceiver, an animation track on its Animator (so a scene file needs no bindings for those).
    void Play();
    void Play(std::shared_ptr<const TimelineAsset> asset);
    void Pause();
    void Resume();
    /// Back to time 0 and raises Stopped, unless already stopped.
    void Stop();

    /// Binds one output track of the current asset (signal tracks to a SignalReceiver, animation tracks to
    /// an Animator); a null target unbinds it. Bindings made for an earlier asset stay with that asset.
    void SetGenericBinding(const TimelineTrack* track, Component* target);
    Component* GetGenericBinding(const TimelineTrack* track) const;
    /// Binds every track of the current asset with this name; returns how many.
    int BindTracks(std::string trackName, Component* target);

    Event<PlayableDirector*> Stopped;

    void Awake() override;
    void Update() override;
    /// Moves a playing player on by seconds, as one frame does.
    void Advance(double seconds);

private:
    struct Binding {
        std::shared_ptr<const TimelineAsset> asset;
        std::size_t track;
        Ref<Component> target;
    };
    void BindUnboundTracksHere();
    int TrackIndex(const TimelineTrack* track) const;
    Binding* FindBinding(std::size_t track);
    void Pass(double from, double to);

    std::shared_ptr<const TimelineAsset> asset_;
    std::vector<Binding> bindings_;
    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
    bool fromStart_ = false; // what sits at exactly the current time is still due
};

} // namespace engine
