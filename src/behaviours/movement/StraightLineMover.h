// StraightLineMover: moves its object along a straight line at a set or drawn speed, paused until played;
// rewinds back along the line at six times the speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

class StraightLineMover : public engine::Behaviour {
public:
    engine::Vector3 direction{0, 1, 0};
    float baseSpeed = 1;
    float speedMultiplier = 1;
    /// Draws the direction between minRandomAngle and maxRandomAngle (degrees) when initialised.
    bool randomDirection = false;
    /// Draws baseSpeed between minRandomSpeed and maxRandomSpeed on Play.
    bool randomizeSpeed = true;
    float minRandomAngle = 0;
    float maxRandomAngle = 0;
    float minRandomSpeed = 0.08f;
    float maxRandomSpeed = 1;
    bool playOnAwake = false;

    /// Remembers the start position and, with randomDirection, draws the direction.
    void Initialize();
    void Play();
    void Pause() { paused_ = true; }
    void Pause(bool pause) { paused_ = pause; }
    /// Back to the start position; pauses when asked, else the pause state stays.
    void Reset(bool pause);
    /// Back along the line at six times the speed.
    void Rewind() { baseSpeed = -6 * baseSpeed; }
    void Rewind(float speed) { baseSpeed = speed * -6 * baseSpeed; }
    void SpeedRandomize();
    void AdjustSpeedByFactor(float factor) { speedMultiplier *= factor; }
    void SetMinSpeeedMultiplier(float min) {
        speedMultiplier = speedMultiplier < min ? min : speedMultiplier;
    }
    bool IsPaused() const { return paused_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool paused_ = true;
    engine::Vector3 initialPosition_;
    bool initialized_ = false;
};

} // namespace Tessel::Tidbits
