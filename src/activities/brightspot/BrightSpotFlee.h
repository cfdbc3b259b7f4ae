// BrightSpotFlee: where the child holds a finger, the bugs below flee from; taps are reported.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace Tessel::Tidbits {
class SeekAndFlee;
}

/// While the pointer is held, an invisible target follows it and every SeekAndFlee below flees it; it
/// is let go half a second (scaled) after the pointer is lifted, one timer restarted by every held frame.
class BrightSpotFlee : public engine::Behaviour {
public:
    static constexpr float kLetGoSeconds = 0.5f;

    engine::SceneEvent<> onTap;

    void ChangeSpeed(float speed);
    /// Each maxSpeed above 1 goes down by 1.
    void DecrementSpeed();
    bool IsPauseable() const { return true; }
    void Pause(bool pause) { paused_ = pause; }
    bool Paused() const { return paused_; }
    void ScatterBugs();
    /// The flee target; null before Start.
    engine::SceneObject* FleeTarget() const { return target_.Get(); }

    void Start() override;
    void Update() override;

private:
    void Flee(bool on);
    const std::vector<Tessel::Tidbits::SeekAndFlee*>& Fleers();

    engine::Ref<engine::SceneObject> target_;
    bool paused_ = false;
    float letGoIn_ = 0;
    bool fleeing_ = false;
    std::vector<Tessel::Tidbits::SeekAndFlee*> fleers_;
};
