// TweenToPoint: tweens a transform between a stored start pose and end pose, with start, end and key-frame events.
#pragma once

#include "behaviours/tweens/AnimationCurveHolder.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"
#include "engine/tween/Ease.h"

namespace Tessel::Tidbits {

/// Poses: positions local to the parent when `moveLocal`, else world; Euler angles in degrees, local when
/// `rotateLocal`; local scale, or the rectangle size in rect mode (the tweened transform is a rect
/// transform and `useSizeDeltaForRectTransform`). Times in scaled seconds.
class TweenToPoint : public engine::Behaviour {
public:
    engine::TweenEase tweenType = engine::TweenEase::QuadInOut;
    /// Used when tweenType is CustomCurve (38).
    engine::Ref<AnimationCurveHolder> tweenCurve;
    engine::Vector3 startPoint, startRotation, startScale;
    engine::Vector2 startSizeDelta;
    engine::Vector3 endPoint, endRotation, endScale;
    engine::Vector2 endSizeDelta;
    float tweenTime = 0.2f;
    bool changePositionX = true, changePositionY = true, changePositionZ = true;
    bool changeRotation = true;
    bool changeScale = true;
    bool moveLocal = true;
    bool rotateLocal = false;
    bool useSizeDeltaForRectTransform = true;
    bool jumpToStartOnAwake = true;
    /// Tweens run on real time, also while the time scale is 0.
    bool ignoreTimeScale = false;
    /// Fraction of tweenTime after which onNormalizedKeyFrameReached is raised (always scaled time).
    float normalizedKeyFrame = 0.5f;
    /// Watched every frame: turning true tweens to the end, turning false tweens back to the start.
    bool tweenToEnd = false;
    engine::SceneEvent<> onTweenStarted;
    engine::SceneEvent<> onTweenCompletedEitherDirection;
    engine::SceneEvent<> onTweenToStartCompleted;
    engine::SceneEvent<> onTweenToEndCompleted;
    engine::SceneEvent<> onNormalizedKeyFrameReached;
    /// The transform moved; none means this object's, remembered here on first use.
    engine::Ref<engine::Transform> transformToTween;

    void SetStartPoint();
    /// From another transform; for a UI element started from a world object, the start point becomes
    /// that object's screen position (pixels, z 0) and moveLocal is switched off for good.
    void SetStartPoint(engine::Transform* startPoint);
    void SetEndPoint();
    void SetEndPoint(engine::Transform* endPointTrans);
    /// At a world position with the tweened transform's own local scale and rotation.
    void SetEndPoint(engine::Vector3 worldPosition);
    /// Places the transform at once, without events and without stopping running tweens.
    void JumpToStart();
    virtual void JumpToEnd();
    void TweenToStartPoint();
    virtual void TweenToEndPoint();
    bool IsRectTransform();

    void JumpTo(engine::Vector3 point, engine::Vector3 scale, engine::Vector2 sizeDelta, engine::Vector3 rotation);
    /// Axes whose changePosition flag is off take the transform's current coordinate.
    engine::Vector3 SanitizePoint(engine::Vector3 point);
    void InternalSetEndPoint(engine::Transform* endPointTrans);

    engine::Transform* TweenedTransform();

protected:
    void Start() override;
    void Update() override;
    void DoTween(engine::Vector3 point, engine::Vector3 scale, engine::Vector2 sizeDelta, engine::Vector3 rotation, bool toEnd);
    bool RectMode();
    /// Position (local or world), scale or rectangle size, and Euler angles of s, read as the flags say.
    void CapturePose(engine::Transform* s, engine::Vector3& point, engine::Vector3& scale, engine::Vector2& sizeDelta,
                     engine::Vector3& rotation);

private:
    engine::Routine KeyFrameWatch(float seconds);
    bool _boundToEnd = false;
};

} // namespace Tessel::Tidbits
