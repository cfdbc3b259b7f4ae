/*
 * Keeps raycasters in the process-wide list between OnEnable and OnDisable, and filters that list
 * by world.
 */
#include "engine/events/BaseRaycaster.h"

#include "engine/events/EnabledList.h"
#include "engine/reflect/Reflect.h"

namespace engine {
// Covers an object freed without an OnDisable; removing an absent entry does nothing.
BaseRaycaster::~BaseRaycaster() {
    EnabledList<BaseRaycaster>::Remove(this);
}

void BaseRaycaster::OnEnable() {
    EnabledList<BaseRaycaster>::Add(this);
}

void BaseRaycaster::OnDisable() {
    EnabledList<BaseRaycaster>::Remove(this);
}

void BaseRaycaster::GetRaycasters(const World* world, std::vector<BaseRaycaster*>& out) {
    out.clear();
    for (auto* r : EnabledList<BaseRaycaster>::Items())
        if (r->GetWorld() == world) out.push_back(r);
}

} // namespace engine

ZS_REFLECT(engine::BaseRaycaster) {
    using engine::BaseRaycaster;
    type.Base<engine::Behaviour>().Property("SortOrderPriority", &BaseRaycaster::SortOrderPriority);
}
