/*
 * Runs tweens from pooled slots: the factory methods fill one, handles adjust it, and Step
 * advances it, writes the result and frees it. A handle holds a slot index and a serial, and Find
 * compares both, so a handle to an ended tween finds nothing even after its slot is reused. Step
 * is driven by the world's LateUpdated event; for a live slot it checks owner and guard, then
 * waits for a predecessor, then counts down the delay, and only then reads the start value.
 * Endings go through End, which returns the slot to the free list.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

Vector3 V3(Vector4 v) { return static_cast<Vector3>(v); }

/// Catmull-Rom through p[1] .. p[n-2], segments evenly shared over u in [0, 1].
Vector3 SplinePoint(const std::vector<Vector3>& p, float u) {
    // Needs at least 4 points, which Spline checks. With 5 points there are 2 segments: u = 0.75
    // scales to 1.5, which is segment 1 at t = 0.5, between p[2] and p[3].
    const int segments = static_cast<int>(p.size()) - 3;
    // The clamp holds overshooting eases at the ends of the path.
    const float scaled = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    // At u = 1 the scaled value equals segments, one past the last index; the min keeps the last
    // segment with t = 1, where the formula yields its end point c.
    const int i = std::min(static_cast<int>(scaled), segments - 1);
    const float t = scaled - static_cast<float>(i);
    const Vector3 a = p[static_cast<std::size_t>(i)], b = p[static_cast<std::size_t>(i) + 1], c = p[static_cast<std::size_t>(i) + 2],
                  d = p[static_cast<std::size_t>(i) + 3];
    const float t2 = t * t, t3 = t2 * t;
    return (b * 2 + (c - a) * t + (a * 2 - b * 5 + c * 4 - d) * t2 + (b * 3 - a - c * 3 + d) * t3) * 0.5f;
}

} // namespace

// ---- handle ----

TweenHandle& TweenHandle::SetEase(TweenEase ease) {
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) {
        // CustomCurve is accepted only once the tween has a curve; before that CheckEase logs it
        // and picks Linear.
        t->ease = ease == TweenEase::CustomCurve && t->curve ? ease : runner_->CheckEase(ease);
    }
    return *this;
}
TweenHandle& TweenHandle::SetCurve(const AnimationCurve& curve) {
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) {
        t->curve = std::make_unique<AnimationCurve>(curve);
        // Set directly, because CheckEase would turn CustomCurve into Linear.
        t->ease = TweenEase::CustomCurve;
    }
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Step tests the delay every time, so setting one on a tween already under way holds it where
    // it is until the delay has passed.
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) t->delay = seconds;
    return *this;
}
// There is one callback of each sort per tween: a second call replaces the first.
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> onStep) {
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) t->onStep = std::move(onStep);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (auto* t = runner_ ? runner_->Find(*this) : nullptr) t->onComplete = std::move(onComplete);
    return *this;
}
bool TweenHandle::IsRunning() const { return runner_ && runner_->Find(*this); }
void TweenHandle::Cancel() {
    if (runner_) runner_->Cancel(*this);
}

// ---- runner ----

TweenRunner::TweenRunner(World& world) : world_(world) {
    lateUpdated_ = world.LateUpdated.Add([this] {
        const TimeState& time = world_.TimeData();
        Step(time.deltaTime, time.unscaledDeltaTime);
    });
}

// The subscribed lambda captured this, so it must not outlive the runner.
TweenRunner::~TweenRunner() { world_.LateUpdated.Remove(lateUpdated_); }

TweenRunner& TweenRunner::Of(World& world) { return world.Subsystem<TweenRunner>(); }

TweenRunner::Tween* TweenRunner::Find(TweenHandle h) {
    // Comparing the runner keeps a handle from another world from matching a slot here.
    if (h.runner_ != this || h.index_ >= tweens_.size()) return nullptr;
    Tween& t = tweens_[h.index_];
    return t.alive && t.serial == h.serial_ ? &t : nullptr;
}
// The cast only shares the lookup, which modifies nothing.
const TweenRunner::Tween* TweenRunner::Find(TweenHandle h) const { return const_cast<TweenRunner*>(this)->Find(h); }

TweenEase TweenRunner::CheckEase(TweenEase ease) {
    if (IsNamedEase(ease)) return ease;
    const int v = static_cast<int>(ease);
    // The list belongs to the runner, so a value already logged stays quiet for all its later
    // tweens.
    if (std::find(warnedEases_.begin(), warnedEases_.end(), v) == warnedEases_.end()) {
        warnedEases_.push_back(v);
        Debug::LogWarning("Tween ease " + std::to_string(v) + " is not a named ease; running linearly");
    }
    return TweenEase::Linear;
}

// Reuses the most recently freed slot, or grows the vector when none is free. Growing can move
// every tween, so pointers and references taken before a call must be fetched again.
TweenHandle TweenRunner::Make(Kind kind, const Object* owner, const Object* target, Vector4 to, float seconds) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[index];
    // Wipes what the slot's previous tween left, such as its elapsed time, delay and predecessor.
    t = Tween{};
    t.serial = nextSerial_++;
    t.alive = true;
    t.kind = kind;
    t.owner = owner ? owner->Id() : ObjectId{};
    t.target = target ? target->Id() : ObjectId{};
    t.targetPtr = const_cast<Object*>(target);
    t.to = to;
    t.duration = seconds;
    ++running_;
    return TweenHandle(this, index, t.serial);
}

TweenHandle TweenRunner::Move(SceneObject* o, Vector3 to, float s) { return o ? Make(Kind::Move, o, nullptr, to, s) : TweenHandle(); }
TweenHandle TweenRunner::MoveLocal(SceneObject* o, Vector3 to, float s) {
    return o ? Make(Kind::MoveLocal, o, nullptr, to, s) : TweenHandle();
}
TweenHandle TweenRunner::Rotate(SceneObject* o, Vector3 to, float s) { return o ? Make(Kind::Rotate, o, nullptr, to, s) : TweenHandle(); }
TweenHandle TweenRunner::RotateLocal(SceneObject* o, Vector3 to, float s) {
    return o ? Make(Kind::RotateLocal, o, nullptr, to, s) : TweenHandle();
}
TweenHandle TweenRunner::Scale(SceneObject* o, Vector3 to, float s) { return o ? Make(Kind::Scale, o, nullptr, to, s) : TweenHandle(); }
// The scene object is the owner, so CancelAll finds the tween; the component is the target, so the
// tween also ends when only the component is gone.
TweenHandle TweenRunner::Size(RectTransform* r, Vector2 to, float s) {
    return r ? Make(Kind::Size, r->Owner(), r, Vector3(to), s) : TweenHandle();
}
TweenHandle TweenRunner::Alpha(CanvasGroup* g, float to, float s) {
    return g ? Make(Kind::Alpha, g->Owner(), g, Vector4(to, 0, 0, 0), s) : TweenHandle();
}
TweenHandle TweenRunner::OrthoSize(Camera* c, float to, float s) {
    return c ? Make(Kind::OrthoSize, c->Owner(), c, Vector4(to, 0, 0, 0), s) : TweenHandle();
}
TweenHandle TweenRunner::Value(float from, float to, float s, std::function<void(float)> onValue, const Object* guard) {
    TweenHandle h = Make(Kind::Value, nullptr, nullptr, Vector4(to, 0, 0, 0), s);
    Tween& t = tweens_[h.index_];
    t.from = Vector4(from, 0, 0, 0);
    // The start value is given by the caller, so Step must skip Capture, which has no object to
    // read from here.
    t.started = true;
    t.onValue = std::move(onValue);
    t.guard = guard ? guard->Id() : ObjectId{};
    return h;
}
TweenHandle TweenRunner::ValueColor(Color from, Color to, float s, std::function<void(Color)> onValue, const Object* guard) {
    TweenHandle h = Make(Kind::Color, nullptr, nullptr, Vector4(to.r, to.g, to.b, to.a), s);
    Tween& t = tweens_[h.index_];
    t.from = Vector4(from.r, from.g, from.b, from.a);
    t.started = true;
    t.onColor = std::move(onValue);
    t.guard = guard ? guard->Id() : ObjectId{};
    return h;
}
TweenHandle TweenRunner::Spline(SceneObject* o, std::vector<Vector3> points, float s) {
    if (!o) return {};
    if (points.size() < 4) {
        Debug::LogError("A spline tween needs at least 4 points (the two ends are controls)", o);
        return {};
    }
    TweenHandle h = Make(Kind::Spline, o, nullptr, points.back(), s);
    tweens_[h.index_].points = std::move(points);
    return h;
}

// Link the two while first is still running: once Find no longer knows it, next is cancelled at
// once.
TweenHandle TweenRunner::Then(TweenHandle first, TweenHandle next) {
    Tween* n = Find(next);
    if (!n) return next;
    if (!Find(first)) {
        Cancel(next);
        return next;
    }
    anyFollowers_ = true;
    // Stored plus one so that 0 can mean no predecessor: a first in slot 0 is kept as 1.
    n->after = first.index_ + 1;
    n->afterSerial = first.serial_;
    return next;
}

// Call it for a live tween only: a second call would put the slot on the free list twice and lower
// running_ twice.
void TweenRunner::End(std::uint32_t index, bool completed) {
    Tween& t = tweens_[index];
    const std::uint32_t serial = t.serial;
    // Cleared before any followers are cancelled, so tweens that wait on each other in a ring do
    // not recurse without end.
    t.alive = false;
    // Let go of what the tween held (callbacks may own resources); the slot is reused.
    t.onStep = nullptr;
    t.onValue = nullptr;
    t.onColor = nullptr;
    t.onComplete = nullptr;
    t.curve.reset();
    t.points.clear();
    free_.push_back(index);
    --running_;
    // After a completion the followers stay alive and notice it themselves in Step.
    if (!completed) CancelFollowers(index, serial);
}

void TweenRunner::CancelFollowers(std::uint32_t index, std::uint32_t serial) {
    // Spares the scan of all slots until Then has linked something.
    if (!anyFollowers_) return;
    for (std::uint32_t i = 0; i < tweens_.size(); ++i) {
        const Tween& f = tweens_[i];
        // End comes back here for the follower's own followers, so with A, B, C in a chain,
        // cancelling A ends B and, through it, C.
        if (f.alive && f.after == index + 1 && f.afterSerial == serial) End(i);
    }
}

void TweenRunner::Cancel(TweenHandle handle) {
    if (Find(handle)) End(handle.index_);
}

void TweenRunner::CancelAll(const SceneObject* object) {
    if (!object) return;
    const ObjectId id = object->Id();
    for (std::uint32_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].alive && tweens_[i].owner == id) End(i);
}

bool TweenRunner::IsTweening(const SceneObject* object) const {
    if (!object) return false;
    // Tweens still delayed or waiting for a predecessor count as well.
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.alive && t.owner == object->Id(); });
}

// Runs once per tween. Only value and colour tweens lack an owner, and they are created as
// started, so tr is not null in the branches that use it.
void TweenRunner::Capture(Tween& t, SceneObject* object) {
    Transform* tr = object ? object->GetTransform() : nullptr;
    switch (t.kind) {
    case Kind::Move: t.from = tr->Position(); break;
    case Kind::MoveLocal: t.from = tr->LocalPosition(); break;
    case Kind::Rotate:
    case Kind::RotateLocal: {
        const Vector3 from = t.kind == Kind::Rotate ? tr->EulerAngles() : tr->LocalEulerAngles();
        t.from = from;
        // Each axis the short way round.
        const Vector3 to = V3(t.to);
        // From 350 to 10 degrees the difference is 20, so the target becomes 370 and the midpoint
        // is 360, not 180.
        t.to = Vector3(from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
                       from.z + Mathf::DeltaAngle(from.z, to.z));
        break;
    }
    case Kind::Scale: t.from = tr->LocalScale(); break;
    case Kind::Size: t.from = Vector3(static_cast<RectTransform*>(t.targetPtr)->SizeDelta()); break;
    case Kind::Alpha: t.from = Vector4(static_cast<CanvasGroup*>(t.targetPtr)->Alpha(), 0, 0, 0); break;
    case Kind::OrthoSize: t.from = Vector4(static_cast<Camera*>(t.targetPtr)->OrthographicSize(), 0, 0, 0); break;
    case Kind::Spline:
    case Kind::Value:
    case Kind::Color: break;
    }
}

bool TweenRunner::Apply(Tween& t, SceneObject* object, float p) {
    Transform* tr = object ? object->GetTransform() : nullptr;
    // p is not clamped, so overshooting eases pass the target: from 0 to 10, p = 1.1 gives 11.
    const Vector4 v(t.from.x + (t.to.x - t.from.x) * p, t.from.y + (t.to.y - t.from.y) * p, t.from.z + (t.to.z - t.from.z) * p,
                    t.from.w + (t.to.w - t.from.w) * p);
    switch (t.kind) {
    case Kind::Move: tr->SetPosition(V3(v)); break;
    case Kind::MoveLocal: tr->SetLocalPosition(V3(v)); break;
    case Kind::Rotate: tr->SetEulerAngles(V3(v)); break;
    case Kind::RotateLocal: tr->SetLocalEulerAngles(V3(v)); break;
    case Kind::Scale: tr->SetLocalScale(V3(v)); break;
    case Kind::Size: static_cast<RectTransform*>(t.targetPtr)->SetSizeDelta({v.x, v.y}); break;
    case Kind::Alpha: static_cast<CanvasGroup*>(t.targetPtr)->SetAlpha(v.x); break;
    case Kind::OrthoSize: static_cast<Camera*>(t.targetPtr)->SetOrthographicSize(v.x); break;
    case Kind::Spline: tr->SetPosition(SplinePoint(t.points, p)); break;
    case Kind::Value:
        if (t.onValue) Guarded(nullptr, [&] { t.onValue(v.x); });
        break;
    case Kind::Color:
        if (t.onColor) Guarded(nullptr, [&] { t.onColor(engine::Color(v.x, v.y, v.z, v.w)); });
        break;
    }
    return true;
}

void TweenRunner::Step(float scaled, float unscaled) {
    const std::size_t count = tweens_.size(); // tweens made during the step wait for the next
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!tweens_[i].alive) continue;
        Tween* t = &tweens_[i];
        SceneObject* object = nullptr;
        // Generation 0 marks an id that was not set, here a tween without an owner.
        if (t->owner.generation) {
            object = static_cast<SceneObject*>(Object::Resolve(t->owner));
            // Capture and Apply use the raw targetPtr, so this lookup has to come before them in
            // each step.
            if (!object || (t->target.generation && !Object::Resolve(t->target))) {
                End(i); // its object is gone: ends silently
                continue;
            }
        }
        if (t->guard.generation && !Object::Resolve(t->guard)) {
            End(i);
            continue;
        }
        if (t->after) {
            const Tween& first = tweens_[t->after - 1];
            // Still the same live tween, so keep waiting. Otherwise it completed, since a
            // cancelled one would have taken this tween with it. A follower in a later slot can
            // start in the very step its predecessor ends, one in an earlier slot only in the
            // next.
            if (first.alive && first.serial == t->afterSerial) continue;
            t->after = 0;
        }
        float dt = t->ignoreTimeScale ? unscaled : scaled;
        if (t->delay > 0) {
            t->delay -= dt;
            if (t->delay > 0) continue;
            // Time beyond the delay is not lost: with 0.1 s of delay left and a step of 0.3 s, the
            // tween starts with 0.2 s elapsed.
            dt = -t->delay;
            t->delay = 0;
        }
        if (!t->started) {
            // Read this late so that a chained tween starts from where its predecessor left the
            // object.
            Capture(*t, object);
            t->started = true;
        }
        t->elapsed += dt;
        // The cap makes the last step use exactly 1 even after a long frame: 2.3 s elapsed of 2 s
        // gives 1, not 1.15. The duration test avoids dividing by zero.
        const float fraction = t->duration > 0 ? std::min(t->elapsed / t->duration, 1.0f) : 1.0f;
        const bool done = fraction >= 1;
        const float p = t->ease == TweenEase::CustomCurve && t->curve ? t->curve->Evaluate(fraction) : EvaluateEase(t->ease, fraction);
        // Taken before the callbacks run: one of them may end this tween and a new one may take
        // the slot, which alive alone would not reveal.
        const std::uint32_t serial = t->serial;
        Apply(*t, object, p);
        // A callback may add tweens (the vector can move) or cancel this one.
        t = &tweens_[i];
        if (t->onStep && t->alive && t->serial == serial) {
            Guarded(nullptr, [&] { tweens_[i].onStep(p); });
            t = &tweens_[i];
        }
        if (!done || !t->alive || t->serial != serial) continue;
        // Moved out first because End clears it. It is called after End, so the callback already
        // finds this tween ended and may start another in the freed slot.
        std::function<void()> complete = std::move(t->onComplete);
        End(i, true);
        if (complete) Guarded(nullptr, [&] { complete(); });
    }
}

} // namespace engine
