/*
 * Connects behaviours to their world, which runs their enable callbacks and routines. Each path
 * into the world first tests world_, so a behaviour without one only keeps its flag. The object's
 * activity in the hierarchy decides what may start.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Component::~Component() = default;

std::string Component::LogPath() const { return owner_ ? owner_->FullPath() : std::string(); }

Behaviour::~Behaviour() {
    if (world_) {
        world_->Routines().StopAll(this);
        // An index of -1 means the behaviour is not registered, so there is nothing to remove.
        if (worldIndex_ >= 0) world_->Unregister(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until the component is awake on an active object, only the flag changes and no callback runs
    // from here.
    if (!world_ || !IsAwake() || !Owner()->ActiveInHierarchy()) return;
    if (enabled)
        world_->EnableBehaviour(this);
    else
        world_->DisableBehaviour(this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && Owner() && Owner()->ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object's activity counts: a disabled behaviour on an active object may still start
    // routines.
    if (!world_ || !Owner()->ActiveInHierarchy()) {
        Debug::LogWarning("routine not started: the object is inactive", this);
        return {};
    }
    return world_->Routines().Start(this, Id(), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (world_) world_->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (world_) world_->Routines().StopAll(this);
}

} // namespace engine

ZS_REFLECT(engine::Component) {
    type.Base<engine::Object>().Property("SceneObject", &engine::Component::Owner);
}

ZS_REFLECT(engine::Behaviour) {
    type.Base<engine::Component>()
        .Property("Enabled", &engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled)
        .Property("IsActiveAndEnabled", &engine::Behaviour::IsActiveAndEnabled)
        .Method("StopAllRoutines", &engine::Behaviour::StopAllRoutines);
}
