// The world: scenes, the frame loop and its fixed order, deferred destruction, routines, subsystem slots.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

/// One frame runs, in this order:
///  1. clock read, time advanced (scaled by the time scale), FrameStarted raised
///  2. pending Starts (again until none are left, so Starts that add components are covered)
///  3. FixedUpdate steps from the scaled accumulator, each followed by FixedStepped
///  4. Update, 5. routines, 6. LateUpdate, LateUpdated raised
///  7. end-of-frame routines, FrameEnded raised, 8. deferred destroys.
class World {
public:
    explicit World(std::unique_ptr<IClock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world Time reads from: the most recently made one still alive.
    static World* Current();

    void Step();

    IClock& Clock() { return *clock_; }
    TimeState& TimeData() { return time_; }
    const TimeState& TimeData() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    Scene* ActiveScene() const { return activeScene_; }
    Scene* CreateScene(std::string name);
    void SetActiveScene(Scene* scene);
    /// Destroys the scene's objects (OnDisable, OnDestroy) and forgets it.
    void UnloadScene(Scene* scene);
    /// Single mode: the scene file `name` replaces every loaded scene but the persistent one; their objects
    /// (managers included) are destroyed first. Asked for during a frame, the change happens when that
    /// frame has ended. False (and the old scene stays) when the scene cannot be read.
    bool LoadScene(std::string_view name);
    /// Raised after a scene file has loaded and its objects have woken.
    Event<Scene*> SceneLoaded;
    /// The scene that survives scene changes.
    Scene* PersistentScene() { return persistent_; }
    void DontDestroyOnLoad(SceneObject* root);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

    /// A new object at the end of parent's children, or a root of the active scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    /// Objects made and components added inside the scope get their Awake and OnEnable only when the
    /// outermost scope ends, object by object in creation order, so every Awake finds the whole load.
    void BeginDeferredAwake();
    void EndDeferredAwake();

    /// Destroyed at the end of the frame; handles read empty from then on.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    /// Detaches the children first, so loops over the children see them gone at once.
    void DestroyChildren(SceneObject* parent);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_)
                if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_) root->GetComponentsInChildren(out, includeInactive);
        return out;
    }
    SceneObject* FindObject(std::string_view name) const;

    /// Calls OnApplicationFocus everywhere; HasFocus reads the last state given (focused at first).
    void SetApplicationFocus(bool focused);
    bool HasFocus() const { return focused_; }
    void SetApplicationPause(bool paused);
    /// Calls OnApplicationQuit everywhere once and asks the main loop to stop.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    Event<> FrameStarted;
    Event<> FixedStepped;
    Event<> LateUpdated;
    Event<> FrameEnded;

    /// The world's one T (a subsystem's per-world state: the 2D simulation, the web pump), made with
    /// `T(World&)` on first use. It lives as long as the world: slots are destroyed after every scene's
    /// objects (so components tearing down still find theirs), newest first, while the world's events
    /// still exist. Looking one up during that teardown finds only the ones not yet destroyed.
    template <class T>
    T& Subsystem() {
        if (T* t = FindSubsystem<T>()) return *t;
        auto owned = std::make_unique<T>(*this);
        T* t = owned.get();
        slots_.push_back({typeid(T), SlotPtr(owned.release(), [](void* p) { delete static_cast<T*>(p); })});
        return *t;
    }
    /// The world's T, or nullptr when nothing has asked for it yet.
    template <class T>
    T* FindSubsystem() const {
        for (auto& slot : slots_)
            if (slot.type == typeid(T)) return static_cast<T*>(slot.object.get());
        return nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    void Register(Component* c);
    void Unregister(Behaviour* b);
    void ActivateComponents(SceneObject* o);
    void Activate(Component* c);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void OnActivityChanged(SceneObject* o, bool active);
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void RunStarts();
    template <class F>
    void ForEachBehaviour(F&& f);
    void CompactBehaviours();

    Scene holding_; // children detached by DestroyChildren, until the end of the frame
    std::unique_ptr<IClock> clock_;
    double clockStart_ = 0;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<Behaviour*> behaviours_;
    std::size_t behaviourHoles_ = 0;
    std::vector<ObjectId> pendingStarts_, startBatch_;
    std::vector<ObjectId> pendingDestroys_, destroyBatch_;
    int deferDepth_ = 0;
    std::vector<ObjectId> deferred_;
    bool stepping_ = false;
    bool loadingScene_ = false;
    std::string pendingScene_;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool quitCalled_ = false;
    bool shuttingDown_ = false;
    World* previous_ = nullptr;
    using SlotPtr = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        std::type_index type;
        SlotPtr object;
    };
    std::vector<Slot> slots_; // in creation order
};

} // namespace engine
