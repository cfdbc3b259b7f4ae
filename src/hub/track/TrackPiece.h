// TrackPiece: one piece of the endless road, joined to its neighbours at its first and last glue point.
#pragma once

#include "hub/track/InclineType.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Transform;
}

namespace InfiniteMap {

class TrackPiece : public engine::Behaviour {
public:
    /// Whether the road dressing may put obstacles on this piece.
    bool allowRoadObstacles = true;
    /// The piece joined at this piece's tail.
    engine::Ref<TrackPiece> NextPiece;

    InclineType GetInclineType() { return GetGluePoints(), inclineType_; }
    /// The glue points' transforms ordered by world x, smallest first; computed once.
    const std::vector<engine::Ref<engine::Transform>>& GetGluePoints();
    engine::Transform* HeadConnectionPoint();
    engine::Transform* TailConnectionPoint();
    /// Computes the glue points (again).
    virtual void Initialize();
    /// Makes newPiece the next piece and moves it so that its head glue point lies on this tail glue point.
    void AttachToTail(TrackPiece* newPiece);
    /// The tail glue point (the piece's own position without one) has left the follow camera's view by
    /// more than 100 pixels to the left; false without a follow camera.
    bool OutOfView();

    void Awake() override { Initialize(); }

private:
    std::vector<engine::Ref<engine::Transform>> gluePoints_;
    InclineType inclineType_ = InclineType::NotSet;
    bool computed_ = false;
};

} // namespace InfiniteMap
