// RandomizePositionAndRotation: puts its object at a random place in a box and turns it at random,
// optionally keeping clear of the places it (or the components sharing its list) produced before.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

class RandomizePositionAndRotation : public engine::Behaviour {
public:
    using PositionList = std::vector<engine::Vector3>;
    /// Draws per placement when avoiding; the last one is taken even when it is too close.
    static constexpr int kMaxDraws = 10;

    /// World-space box of x and y; z is kept.
    engine::Vector2 positionMin, positionMax;
    /// Degrees, per axis.
    engine::Vector3 rotationMin, rotationMax;
    bool randomizePosition = false;
    bool randomizeRotation = false;
    bool randomizeOnStart = false;
    bool avoidOtherRandomValues = false;
    /// A place nearer than this (3D distance) to a used one is drawn again.
    float avoidableDistance = 0.5f;

    /// Every place produced since the last reset; may be shared with other components.
    const std::shared_ptr<PositionList>& UsedPositions() const { return usedPositions_; }

    void Randomize();
    /// Empties the used places.
    void ResetUsedPositions();
    /// Takes this very list as the used places (null: empties them); later places are appended to it, so
    /// components handed one list avoid each other's places.
    void ResetUsedPositions(std::shared_ptr<PositionList> initValues);

protected:
    void Start() override;

private:
    bool TooClose(engine::Vector3 p) const;

    std::shared_ptr<PositionList> usedPositions_ = std::make_shared<PositionList>();
};
