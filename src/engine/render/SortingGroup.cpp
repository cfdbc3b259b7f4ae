/*
 * Registers the group's layer name and order as serialized properties, with Behaviour as the
 * reflected base type.
 */
#include "engine/render/SortingGroup.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SortingGroup) {
    using engine::SortingGroup;
    type.Base<engine::Behaviour>()
        .SerializedProperty("SortingLayerName", &SortingGroup::SortingLayerName, &SortingGroup::SetSortingLayerName)
        .SerializedProperty("SortingOrder", &SortingGroup::SortingOrder, &SortingGroup::SetSortingOrder);
}
