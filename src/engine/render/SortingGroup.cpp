#include "engine/render/SortingGroup.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SortingGroup) {
    using engine::SortingGroup;
    type.Base<engine::Behaviour>()
        .Property("SortingLayerName", &SortingGroup::SortingLayerName, &SortingGroup::SetSortingLayerName)
        .Property("SortingOrder", &SortingGroup::SortingOrder, &SortingGroup::SetSortingOrder);
}
