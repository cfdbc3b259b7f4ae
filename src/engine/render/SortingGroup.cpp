#include "engine/render/SortingGroup.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SortingGroup) {
    using engine::SortingGroup;
    type.Base<engine::Behaviour>()
        .Property("sortingLayerName", &SortingGroup::SortingLayerName, &SortingGroup::SetSortingLayerName)
        .Property("sortingOrder", &SortingGroup::SortingOrder, &SortingGroup::SetSortingOrder);
}
