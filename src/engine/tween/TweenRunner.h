// TweenRunner: the world's tweens, stepped once a frame after LateUpdate.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class CanvasGroup;
class RectTransform;
class SceneObject;
class TweenRunner;
class World;

/// A tween made by the runner. Setters take effect from the next step and return the handle, so they
/// chain; on a tween that has ended they do nothing. A handle must not outlive its world.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit operator bool() const { return IsRunning(); }

    /// A named ease (the default is Linear); 0 or a value outside 1 to 37 is logged once and runs linearly.
    TweenHandle& SetEase(TweenEase ease);
    /// The curve maps the elapsed fraction to the fraction travelled (ease 38).
    TweenHandle& SetCurve(const AnimationCurve& curve);
    /// Runs on unscaled time, also while the time scale is 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore);
    /// Seconds (on the tween's own clock) before it starts and reads its start value.
    TweenHandle& SetDelay(float seconds);
    /// Called after every step with the eased fraction of the way (0 to 1, beyond it for overshooting eases).
    TweenHandle& OnUpdate(std::function<void(float)> onStep);
    /// Runs once when the tween reaches its end, after the last step; never for a cancelled tween or one
    /// whose object was destroyed.
    TweenHandle& OnComplete(std::function<void()> onComplete);

    bool IsRunning() const;
    void Cancel();
    std::uint32_t Index() const { return index_; }

private:
    friend class TweenRunner;
    TweenHandle(TweenRunner* runner, std::uint32_t index, std::uint32_t serial) : runner_(runner), index_(index), serial_(serial) {}
    TweenRunner* runner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t serial_ = 0;
};

/// The world's tweens, one per world (`TweenRunner::Of(world)`). Tweens tied to a scene object end silently
/// when it is destroyed and are cancelled by `CancelAll(object)`; value tweens belong to no object. Times
/// are seconds of scaled game time unless the tween ignores the time scale. A tween of zero or negative
/// time ends in its first step (its step and completion each run once). Start values are read when a
/// tween starts (its first step after any delay). Running tweens allocate nothing per step.
class TweenRunner {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner& Of(World& world);

    /// To a world position, or a position local to the parent.
    TweenHandle Move(SceneObject* object, Vector3 to, float seconds);
    TweenHandle MoveLocal(SceneObject* object, Vector3 to, float seconds);
    /// To Euler angles in degrees (world or local), each axis the short way round.
    TweenHandle Rotate(SceneObject* object, Vector3 eulerTo, float seconds);
    TweenHandle RotateLocal(SceneObject* object, Vector3 eulerTo, float seconds);
    TweenHandle Scale(SceneObject* object, Vector3 to, float seconds);
    /// A rect transform's rectangle size.
    TweenHandle Size(RectTransform* rect, Vector2 to, float seconds);
    /// A UI group's opacity; tied to the group's object.
    TweenHandle Alpha(CanvasGroup* group, float to, float seconds);
    /// A camera's orthographic size; tied to the camera's object.
    TweenHandle OrthoSize(Camera* camera, float to, float seconds);
    /// A plain value, passed to onValue after every step; tied to no object. With `guard` set the tween
    /// ends silently once that object is gone (it is still not cancelled by CancelAll).
    TweenHandle Value(float from, float to, float seconds, std::function<void(float)> onValue, const Object* guard = nullptr);
    TweenHandle ValueColor(Color from, Color to, float seconds, std::function<void(Color)> onValue, const Object* guard = nullptr);
    /// Along a Catmull-Rom spline through world points; the first and last are end controls the path does
    /// not reach, so it runs from points[1] to points[n-2]. Fewer than 4 points: logged, nothing runs.
    TweenHandle Spline(SceneObject* object, std::vector<Vector3> points, float seconds);

    /// `next` starts only once `first` has completed (its own delay counts from then); cancelling or
    /// losing `first` cancels `next`. Each keeps its own completion. Returns next.
    TweenHandle Then(TweenHandle first, TweenHandle next);

    /// Cancels every tween tied to the object (not those of its children); no completion runs.
    void CancelAll(const SceneObject* object);
    void Cancel(TweenHandle handle);
    bool IsTweening(const SceneObject* object) const;
    /// Tweens made and not yet ended.
    std::size_t RunningCount() const { return running_; }

    /// One step of every running tween: `scaled` seconds for most, `unscaled` for those ignoring the time
    /// scale. Tweens made during the step first step in the next one. The world calls it after LateUpdate.
    void Step(float scaled, float unscaled);

private:
    friend class TweenHandle;
    enum class Kind : std::uint8_t { Move, MoveLocal, Rotate, RotateLocal, Scale, Size, Alpha, OrthoSize, Value, Color, Spline };
    struct Tween {
        std::uint32_t serial = 0;
        bool alive = false;
        bool started = false;
        bool ignoreTimeScale = false;
        Kind kind = Kind::Value;
        TweenEase ease = TweenEase::Linear;
        ObjectId owner;  // cancel key and guard
        ObjectId guard;  // guard only
        ObjectId target; // the component written (rect, group, camera), when not the owner's transform
        Object* targetPtr = nullptr;
        std::uint32_t after = 0, afterSerial = 0; // waits for this tween (index + 1), 0 for none
        float duration = 0, delay = 0, elapsed = 0;
        Vector4 from, to;
        std::unique_ptr<AnimationCurve> curve;
        std::vector<Vector3> points;
        std::function<void(float)> onStep;
        std::function<void(float)> onValue;
        std::function<void(engine::Color)> onColor;
        std::function<void()> onComplete;
    };

    TweenHandle Make(Kind kind, const Object* owner, const Object* target, Vector4 to, float seconds);
    Tween* Find(TweenHandle h);
    const Tween* Find(TweenHandle h) const;
    /// Frees the slot; a tween that did not complete takes its followers with it.
    void End(std::uint32_t index, bool completed = false);
    void CancelFollowers(std::uint32_t index, std::uint32_t serial);
    void Capture(Tween& t, SceneObject* object);
    /// Writes the tween at eased fraction p; false when its object or target is gone.
    bool Apply(Tween& t, SceneObject* object, float p);
    TweenEase CheckEase(TweenEase ease);

    World& world_;
    Connection lateUpdated_;
    std::vector<Tween> tweens_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::vector<int> warnedEases_;
    bool anyFollowers_ = false;
};

} // namespace engine
