/*
 * Owns the life of scene objects and their components, from creation and waking through the frame
 * loop to destruction. Components enter through Register, which wakes them at once or queues their
 * owner while a deferred scope is open; enabling one queues its Start, and update passes skip it
 * until that has run. Step plays one frame, then frees what was queued for destruction, closes
 * gaps in the behaviour list and performs a waiting scene change. Callbacks may destroy objects,
 * so the queues hold ids that are resolved again before use, not pointers.
 */
#include "engine/core/World.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/transform/Transform.h"
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
World* current = nullptr;
// With a step of 0.02, an accumulator at 0.01999995 still counts as a full step. The tiny negative
// remainder this can leave is set back to 0 after the step loop.
constexpr double kStepEpsilon = 1e-7; // frame sums fall a hair short of whole fixed steps

// Lists parents before children. Ids stay usable when a callback frees part of the subtree;
// pointers would not.
void CollectSubtree(SceneObject* o, std::vector<ObjectId>& out) {
    out.push_back(o->Id());
    for (auto& c : o->Children()) CollectSubtree(c.get(), out);
}
} // namespace

// A null clock selects the steady clock. holding_ stays out of scenes_, so searches do not find
// what it contains. The persistent scene is made first and is therefore searched first.
World::World(std::unique_ptr<IClock> clock) : holding_("(destroyed)", this), clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {
    clockStart_ = lastClock_ = clock_->Now();
    persistent_ = CreateScene("DontDestroyOnLoad");
    activeScene_ = CreateScene("Untitled");
    previous_ = current;
    current = this;
}

// Root ids are copied before anything is destroyed, because destroying a root changes the list it
// sits in.
World::~World() {
    shuttingDown_ = true;
    std::vector<ObjectId> roots;
    for (auto& r : holding_.roots_) roots.push_back(r->Id());
    for (auto& scene : scenes_)
        for (auto& r : scene->roots_) roots.push_back(r->Id());
    for (auto id : roots)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) DestroyObjectNow(o);
    scenes_.clear();
    // Each slot leaves the vector before its object dies at the end of the iteration, so a
    // subsystem's destructor can still look up older subsystems but not itself.
    while (!slots_.empty()) {
        Slot last = std::move(slots_.back());
        slots_.pop_back();
    }
    if (current == this) current = previous_;
}

World* World::Current() { return current; }

// The returned pointer stays valid while scenes_ grows, since the vector holds owning pointers.
// The new scene does not become active by itself.
Scene* World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), this));
    return scenes_.back().get();
}

// Null and the persistent scene are ignored, so new root objects do not land among those that
// survive scene changes.
void World::SetActiveScene(Scene* scene) {
    if (scene && scene != persistent_) activeScene_ = scene;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_) return;
    std::vector<ObjectId> roots;
    for (auto& r : scene->roots_) roots.push_back(r->Id());
    for (auto id : roots)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) DestroyObjectNow(o);
    std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
    // CreateObject dereferences activeScene_, so it must not stay null. The last remaining
    // ordinary scene takes over: with A, B and C loaded and B unloaded, that is C. With none left,
    // an empty scene is made.
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != persistent_) activeScene_ = s.get();
        if (!activeScene_) activeScene_ = CreateScene("Untitled");
    }
}

// Called on a child, this moves the whole tree, because scene membership belongs to the root.
// Ownership passes from the old parent list to the persistent scene's roots.
void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object->Root();
    if (root != object) Debug::LogWarning("only root objects survive scene changes; keeping its root", object);
    if (root->scene_ == persistent_) return;
    auto self = root->DetachSelf();
    root->scene_ = persistent_;
    persistent_->roots_.push_back(std::move(self));
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto made = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), this));
    SceneObject* o = made.get();
    // The transform comes first and needs no Awake of its own.
    auto t = std::make_unique<Transform>();
    t->owner_ = o;
    t->world_ = this;
    // The transform bypasses Register, so it is marked awake by hand; Activate then skips its
    // Awake, and destruction still calls its OnDestroy.
    t->awoken_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    if (parent) {
        o->parent_ = parent;
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(made));
    } else {
        o->scene_ = activeScene_;
        activeScene_->roots_.push_back(std::move(made));
    }
    SceneObject::HierarchyChanged();
    // The object is queued at creation, ahead of its later components, which fixes its place in
    // the waking order. Repeated ids do no harm, since the awoken_ and enableCalled_ flags stop a
    // second call.
    if (deferDepth_ > 0) deferred_.push_back(o->Id());
    return o;
}

namespace {
// Searches depth first, a parent before its children. An inactive object hides its whole subtree.
SceneObject* FindActive(const SceneObject* o, std::string_view name) {
    if (!o->ActiveInHierarchy()) return nullptr;
    if (o->Name() == name) return const_cast<SceneObject*>(o);
    for (auto& c : o->Children())
        if (auto* found = FindActive(c.get(), name)) return found;
    return nullptr;
}
} // namespace

SceneObject* World::FindObject(std::string_view name) const {
    for (auto& scene : scenes_)
        for (auto& r : scene->roots_)
            if (auto* found = FindActive(r.get(), name)) return found;
    return nullptr;
}

void World::BeginDeferredAwake() { ++deferDepth_; }

// Only the call that brings the depth from 1 to 0 wakes anything; a call without an open scope is
// ignored. The list is moved out first, so a scope opened by an Awake fills a fresh one.
void World::EndDeferredAwake() {
    if (deferDepth_ == 0 || --deferDepth_ > 0) return;
    auto ids = std::move(deferred_);
    deferred_.clear();
    for (auto id : ids)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) OnActivityChanged(o, o->ActiveInHierarchy());
}

// Behaviours join the update list even while inactive; the passes filter them by their flags.
// Inside a deferred scope the owner's id is queued in place of the component, and waking the owner
// covers all its components.
void World::Register(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->worldIndex_ = static_cast<std::int32_t>(behaviours_.size());
        behaviours_.push_back(b);
    }
    if (deferDepth_ > 0) {
        deferred_.push_back(c->owner_->Id());
        return;
    }
    if (c->owner_->ActiveInHierarchy()) Activate(c);
}

// Leaves a null in place of the entry, so loops running over the list keep their positions until
// CompactBehaviours. An index of -1 makes a second call harmless.
void World::Unregister(Behaviour* b) {
    if (b->worldIndex_ < 0) return;
    behaviours_[static_cast<std::size_t>(b->worldIndex_)] = nullptr;
    b->worldIndex_ = -1;
    ++behaviourHoles_;
}

void World::Activate(Component* c) {
    const ObjectId id = c->Id();
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice. Awake may also
        // destroy the component, hence the lookup by id afterwards.
        c->awoken_ = true;
        Guarded(c, [c] { c->Awake(); });
        if (!Object::Resolve(id)) return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_ && b->owner_->ActiveInHierarchy())
        EnableBehaviour(b);
}

// enableCalled_ pairs every OnEnable with at most one OnDisable. pendingStart_ keeps a behaviour
// that is switched off and on before its Start from being queued twice.
void World::EnableBehaviour(Behaviour* b) {
    if (b->enableCalled_ || b->freeing_) return;
    b->enableCalled_ = true;
    if (!b->started_ && !b->pendingStart_) {
        b->pendingStart_ = true;
        pendingStarts_.push_back(b->Id());
    }
    Guarded(b, [b] { b->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    Guarded(b, [b] { b->OnDisable(); });
}

void World::ActivateComponents(SceneObject* o) {
    const ObjectId id = o->Id();
    // Indexing rather than iterators, because an Awake may add components and reallocate the
    // vector. The pass ends early if a callback destroys or deactivates the object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Activate(o->components_[i].get());
        if (!Object::Resolve(id) || !o->ActiveInHierarchy()) return;
    }
}

void World::OnActivityChanged(SceneObject* o, bool active) {
    // While deferred, only the id is kept; the active state is read when the scope ends, so
    // several changes inside it collapse into the last one.
    if (deferDepth_ > 0) {
        deferred_.push_back(o->Id());
        return;
    }
    if (active) {
        ActivateComponents(o);
        return;
    }
    const ObjectId id = o->Id();
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
            routines_.StopAll(b);
            DisableBehaviour(b);
        }
        if (!Object::Resolve(id)) return;
    }
}

namespace {
// True when the object is its owner's own transform, which must last as long as the owner. The
// refusal is logged here, so callers just return.
bool RefusedTransform(Object* object) {
    auto* t = dynamic_cast<Transform*>(object);
    if (!t || t->Owner()->GetTransform() != t) return false;
    Debug::LogError("a transform cannot be removed from its object; destroy the object instead", t);
    return true;
}
} // namespace

// destroying_ makes a second request do nothing. If the object is freed earlier, its queued id
// resolves to null and is skipped.
void World::Destroy(Object* object) {
    if (!object || object->destroying_ || RefusedTransform(object)) return;
    object->destroying_ = true;
    pendingDestroys_.push_back(object->Id());
}

// Does not stop at destroying_, so an object already queued for the end of the frame can still be
// destroyed now.
void World::DestroyImmediate(Object* object) {
    if (!object || RefusedTransform(object)) return;
    object->destroying_ = true;
    if (auto* o = dynamic_cast<SceneObject*>(object))
        DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void World::DestroyChildren(SceneObject* parent) {
    if (!parent) return;
    std::vector<std::unique_ptr<SceneObject>> detached = std::move(parent->children_);
    parent->children_.clear();
    SceneObject::HierarchyChanged();
    // Detached children wait, out of every scene, for the end-of-frame destroy.
    for (auto& c : detached) {
        c->parent_ = nullptr;
        c->scene_ = &holding_;
        c->destroying_ = true;
        pendingDestroys_.push_back(c->Id());
        holding_.roots_.push_back(std::move(c));
    }
}

// freeing_ is set on the whole subtree before any callback runs. A callback that destroys one of
// these objects therefore returns at once, and the memory is released in one place at the end.
void World::DestroyObjectNow(SceneObject* root) {
    if (root->freeing_) return;
    std::vector<ObjectId> ids;
    CollectSubtree(root, ids);
    for (auto id : ids) static_cast<SceneObject*>(Object::Resolve(id))->freeing_ = true;
    // Every OnDisable of the subtree, then every OnDestroy, then the memory.
    for (auto id : ids) {
        auto* o = static_cast<SceneObject*>(Object::Resolve(id));
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->freeing_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                routines_.StopAll(b);
                DisableBehaviour(b);
            }
        }
    }
    for (auto id : ids) {
        auto* o = static_cast<SceneObject*>(Object::Resolve(id));
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // OnDestroy is owed only to components that have had their Awake; those of an object
            // that was never active are freed without it.
            if (c->awoken_ && !c->destroyCalled_) {
                c->destroyCalled_ = true;
                Guarded(c, [c] { c->OnDestroy(); });
            }
        }
    }
    if (!Object::Resolve(ids.front())) return;
    auto owned = root->DetachSelf();
    owned.reset();
}

// The same order as for an object: routines stopped, OnDisable, OnDestroy, then the memory, which
// goes when the owning entry is erased.
void World::DestroyComponentNow(Component* c) {
    if (c->freeing_) return;
    c->freeing_ = true;
    const ObjectId id = c->Id();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        routines_.StopAll(b);
        DisableBehaviour(b);
    }
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        Guarded(c, [c] { c->OnDestroy(); });
    }
    if (!Object::Resolve(id)) return;
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    SceneObject::HierarchyChanged();
}

// The count is fixed before the pass, so behaviours registered during it wait for the next one.
// Each entry is read again by index, as the vector may grow or gain nulls meanwhile.
template <class F>
void World::ForEachBehaviour(F&& f) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enableCalled_) Guarded(b, [&] { f(b); });
    }
}

void World::RunStarts() {
    while (!pendingStarts_.empty()) {
        // Swapping lets a Start queue further Starts without touching the batch being walked; the
        // outer loop picks them up in the same frame.
        startBatch_.swap(pendingStarts_);
        for (auto id : startBatch_) {
            auto* b = static_cast<Behaviour*>(Object::Resolve(id));
            if (!b) continue;
            // Cleared even if Start is not called. A behaviour disabled before its turn can thus
            // be queued again when it is next enabled.
            b->pendingStart_ = false;
            if (!b->started_ && b->enableCalled_) {
                b->started_ = true;
                Guarded(b, [b] { b->Start(); });
            }
        }
        startBatch_.clear();
    }
}

// Moves entries, so it runs after the frame's passes and destroys. Order is kept, and every index
// is rewritten because Unregister relies on it.
void World::CompactBehaviours() {
    if (behaviourHoles_ == 0) return;
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->worldIndex_ = static_cast<std::int32_t>(i);
    behaviourHoles_ = 0;
}

bool World::LoadScene(std::string_view name) {
    // During a frame or inside another load (an Awake asking for the next scene), the change waits.
    if (stepping_ || loadingScene_) {
        if (!scene::CanReadScene(name)) return false;
        // A later request in the same frame replaces an earlier one. Readability was checked above
        // so that the caller gets its answer now.
        pendingScene_ = std::string(name);
        return true;
    }
    loadingScene_ = true;
    bool ok = scene::LoadSceneSingle(*this, name) != nullptr;
    // Loads asked for by waking objects run here one after another, and the result is that of the
    // last. The explicit clear matters because a moved-from string need not be empty.
    while (!pendingScene_.empty()) {
        const std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        ok = scene::LoadSceneSingle(*this, next) != nullptr;
    }
    loadingScene_ = false;
    return ok;
}

void World::Step() {
    stepping_ = true;
    const double now = clock_->Now();
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    auto& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(raw);
    t.unscaledTime += raw;
    t.realtimeSinceStartup = now - clockStart_;
    // The cap is applied before scaling. With the default limit, a hitch of 2 seconds at scale 1
    // advances time by about 0.333, while unscaledTime advances by 2.
    const double scaled = std::min(raw, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    routines_.SetClock(t.time, t.realtimeSinceStartup, t.frameCount);

    FrameStarted.Raise();
    RunStarts();

    if (t.timeScale > 0 && t.fixedDeltaTime > 0) {
        fixedAccumulator_ += scaled;
        const double step = t.fixedDeltaTime;
        // With the defaults, 0.333 / 0.02 is about 16.7, so at most 17 steps run in a frame. A
        // scaled frame of 0.05 runs two and leaves about 0.01 for later.
        const int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime * t.timeScale / step)));
        int steps = 0;
        while (fixedAccumulator_ + kStepEpsilon >= step && steps < maxSteps) {
            fixedAccumulator_ -= step;
            ++steps;
            t.inFixedStep = true;
            t.fixedTime += step;
            ForEachBehaviour([](Behaviour* b) { b->FixedUpdate(); });
            FixedStepped.Raise();
            t.inFixedStep = false;
        }
        if (fixedAccumulator_ >= step) fixedAccumulator_ = 0; // too far behind: drop the backlog
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    }

    ForEachBehaviour([](Behaviour* b) { b->Update(); });
    routines_.RunPhase(false);
    ForEachBehaviour([](Behaviour* b) { b->LateUpdate(); });
    LateUpdated.Raise();
    routines_.RunPhase(true);
    FrameEnded.Raise();

    // Repeats because an OnDestroy may queue more objects. Children already freed with their
    // parent resolve to null.
    while (!pendingDestroys_.empty()) {
        destroyBatch_.swap(pendingDestroys_);
        for (auto id : destroyBatch_) {
            Object* o = Object::Resolve(id);
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        destroyBatch_.clear();
    }
    CompactBehaviours();
    // Must be cleared before the LoadScene below, which would otherwise only queue the scene
    // again.
    stepping_ = false;
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadScene(name);
    }
}

// Unlike the frame passes, this also reaches behaviours that have not had their Start, and those
// added while it runs.
void World::SetApplicationFocus(bool focused) {
    focused_ = focused;
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (auto* b = behaviours_[i]; b && b->enableCalled_) Guarded(b, [&] { b->OnApplicationFocus(focused); });
}

void World::SetApplicationPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (auto* b = behaviours_[i]; b && b->enableCalled_) Guarded(b, [&] { b->OnApplicationPause(paused); });
}

void World::Quit() {
    quitRequested_ = true;
    if (quitCalled_) return;
    // Set before the callbacks, so an OnApplicationQuit that calls Quit again does not start a
    // second round.
    quitCalled_ = true;
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (auto* b = behaviours_[i]; b && b->enableCalled_) Guarded(b, [&] { b->OnApplicationQuit(); });
}

} // namespace engine
