// BalloonSplineExit: flies its object off the screen along a random spline, facing where it goes, for as
// long as its sound lasts; each exit plays the next sound.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

class BalloonSplineExit : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> sfxClips;
    /// Raised directly when the flight ends.
    engine::SceneEvent<> onExitComplete;
    int sfxIndex = 0;

    /// The flight's length without a clip (none given, or an empty entry); it flies silently.
    static constexpr float kSilentFlight = 2;
    static constexpr int kRandomPoints = 5;

    void DoRandomExit();
    /// A point past one of the screen's edges, at the own z.
    engine::Vector3 EndPosition() const;
    /// The spline's points of the last exit, end controls included.
    const std::vector<engine::Vector3>& Path() const { return path_; }

protected:
    void Start() override;

private:
    engine::AudioSource* Audio();

    engine::Ref<engine::AudioSource> audio_;
    std::vector<engine::Vector3> path_;
    engine::Vector3 lastPosition_;
};
