/*
 * Awake makes one pass over the object's children and sets each one's active state from the field,
 * so changing the field afterwards does not affect them.
 */
#include "behaviours/children/SetChildrenActiveOnAwake.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void SetChildrenActiveOnAwake::Awake() {
    for (engine::SceneObject* child : TransformExtensions::GetChildren(Owner())) child->SetActive(active);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SetChildrenActiveOnAwake) {
    type.Base<engine::Behaviour>().Field("active", &ZestLib::SetChildrenActiveOnAwake::active);
}
