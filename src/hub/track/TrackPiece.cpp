/*
 * Collects the glue points below the piece and orders them from left to right: the first is where
 * the piece joins its predecessor, the last where the next one joins. The incline, the joining and
 * the view test all rest on these two ends. The points are found at the first use or by
 * Initialize, and kept as references to transforms, so their positions are current even after the
 * piece has moved.
 */
#include "hub/track/TrackPiece.h"

#include "hub/track/GluePoint.h"
#include "widgets/camera/FollowCameraTag.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace InfiniteMap {

namespace {
// A rise of 0.05 between the ends still counts as level, 0.5 as upwards and -0.5 as downwards.
constexpr float kLevelTolerance = 0.1f;
constexpr float kOutOfViewPixels = -100;
} // namespace

const std::vector<engine::Ref<engine::Transform>>& TrackPiece::GetGluePoints() {
    if (!computed_) Initialize();
    return gluePoints_;
}

void TrackPiece::Initialize() {
    // Set even if no point is found, so that a piece without any is not searched again at each
    // access.
    computed_ = true;
    gluePoints_.clear();
    std::vector<GluePoint*> found;
    // Inactive children are included, because templates are switched off before they are measured.
    Owner()->GetComponentsInChildren(found, true);
    std::vector<engine::Transform*> points;
    points.reserve(found.size());
    for (auto* g : found) points.push_back(g->Owner()->GetTransform());
    // Points with the same x keep the order in which they were found.
    std::stable_sort(points.begin(), points.end(),
                     [](engine::Transform* a, engine::Transform* b) { return a->Position().x < b->Position().x; });
    for (auto* t : points) gluePoints_.emplace_back(t);
    if (points.empty()) {
        inclineType_ = InclineType::NotSet;
        return;
    }
    const float dy = points.back()->Position().y - points.front()->Position().y;
    inclineType_ = dy > kLevelTolerance ? InclineType::Upwards : dy < -kLevelTolerance ? InclineType::Downwards : InclineType::None;
}

engine::Transform* TrackPiece::HeadConnectionPoint() {
    const auto& points = GetGluePoints();
    return points.empty() ? nullptr : points.front().Get();
}

engine::Transform* TrackPiece::TailConnectionPoint() {
    const auto& points = GetGluePoints();
    return points.empty() ? nullptr : points.back().Get();
}

void TrackPiece::AttachToTail(TrackPiece* newPiece) {
    // The link is made before any check, so pieces without glue points still form a chain, and
    // null ends it.
    NextPiece.Reset(newPiece);
    if (!newPiece) return;
    engine::Transform* tail = TailConnectionPoint();
    engine::Transform* head = newPiece->HeadConnectionPoint();
    if (!tail || !head) return;
    // Moved by the gap between the two points, so a piece anywhere under any parent lands on the tail.
    engine::Transform* moved = newPiece->Owner()->GetTransform();
    // With the tail at (10, 2) and the new head at (3, 0), the piece moves by (7, 2).
    moved->SetPosition(moved->Position() + (tail->Position() - head->Position()));
}

bool TrackPiece::OutOfView() {
    engine::Camera* camera = FollowCameraTag::Camera();
    // Without a camera nothing counts as passed, so no piece is given up.
    if (!camera) return false;
    engine::Transform* tail = TailConnectionPoint();
    // The rightmost point decides, so the piece counts as gone when its far end has passed;
    // without points its own position stands in.
    const engine::Vector3 at = (tail ? tail : Owner()->GetTransform())->Position();
    // A tail at -50 pixels is still kept, one at -101 is out; the margin lies beyond the left edge
    // of the screen.
    return camera->WorldToScreenPoint(at).x < kOutOfViewPixels;
}

} // namespace InfiniteMap

ZS_REFLECT(InfiniteMap::InclineType) {
    using E = InfiniteMap::InclineType;
    type.Enum("NotSet", E::NotSet).Enum("Upwards", E::Upwards).Enum("Downwards", E::Downwards).Enum("None", E::None);
}

ZS_REFLECT(InfiniteMap::TrackPiece) {
    using T = InfiniteMap::TrackPiece;
    type.Base<engine::Behaviour>()
        .Field("allowRoadObstacles", &T::allowRoadObstacles)
        .Field("NextPiece", &T::NextPiece)
        .Property("InclineType", &T::GetInclineType)
        .Property("HeadConnectionPoint", &T::HeadConnectionPoint)
        .Property("TailConnectionPoint", &T::TailConnectionPoint)
        .Method("Initialize", &T::Initialize)
        .Method("AttachToTail", &T::AttachToTail)
        .Method("OutOfView", &T::OutOfView);
}
