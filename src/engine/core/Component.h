// Component (data attached to a scene object) and Behaviour (a component with lifecycle callbacks).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

/// A part of a scene object. Lives until its object is destroyed or it is destroyed itself.
/// A type that sets `static constexpr bool kDisallowMultiple = true;` is added at most once per object.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to; never null while the component exists.
    SceneObject* Owner() const { return owner_; }
    World* GetWorld() const { return world_; }
    std::string LogPath() const override;
    bool IsAwake() const { return awoken_; }

    /// Called once, when the component first exists on an object that is active in the hierarchy
    /// (at once on add, or at the end of a scene load, or at the object's first activation).
    virtual void Awake() {}
    /// Called once before the component is freed, if Awake ran.
    virtual void OnDestroy() {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    World* world_ = nullptr;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool destroyCalled_ = false;
    bool freeing_ = false;
};

/// A component that can be enabled and receives the frame callbacks.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    /// Fires OnEnable/OnDisable at once when the object is active. Routines keep running when disabled.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    virtual void OnEnable() {}
    /// Before the first Update, at the start of the frame after the behaviour was first enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// At a fixed step of Time::FixedDeltaTime() scaled seconds; none while the time scale is 0.
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Runs the routine at once up to its first await. Refused (with a warning) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class World;
    friend class SceneObject;
    bool enabled_ = true;
    bool enableCalled_ = false; // OnEnable ran without its OnDisable yet
    bool started_ = false;
    bool pendingStart_ = false;
    std::int32_t worldIndex_ = -1;
};

} // namespace engine
