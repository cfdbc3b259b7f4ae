// ProceduralAnim: the base of the per-axis sine or noise animations of a transform, applied after the frame's updates.
#pragma once

#include "engine/core/Component.h"

namespace Tessel::Tidbits {

enum class AnimType { Swing = 0, Wiggle = 1 };
/// All: y and z take the value computed for x.
enum class AxisLock { None = 0, All = 1 };

class ProceduralAnim : public engine::Behaviour {
public:
    AnimType type = AnimType::Swing;
    AxisLock axisLock = AxisLock::None;
    float xMin = 0, xMax = 0, xSpeed = 0;
    float yMin = 0, yMax = 0, ySpeed = 0;
    float zMin = 0, zMax = 0, zSpeed = 0;
    float xOffset = 0, yOffset = 0, zOffset = 0;
    bool useRandomXOffset = true, useRandomYOffset = true, useRandomZOffset = true;
    bool resetOnDisable = false;

    /// Stops (true) or resumes (false) the animation and its clock.
    void Pause(bool pause) { _paused = pause; }
    bool IsPaused() const { return _paused; }
    float Clock() const { return _time; }

    /// Restores the pose captured at the start.
    virtual void Reset() = 0;
    virtual void ApplyAnimationEffect(float x, float y, float z) = 0;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// The three values at the given clock, before they are applied.
    void Evaluate(float time, float& x, float& y, float& z) const;

private:
    float _time = 0;
    bool _paused = false;
};

} // namespace Tessel::Tidbits
