/*
 * Update fetches or adds the sorting group whenever the reference is empty and rewrites its order
 * each frame, so a change of sibling order needs no further call.
 */
#include "behaviours/children/SortBySiblingIndex.h"

#include "foundation/extensions/SceneObjectExtensions.h"

#include "engine/reflect/Reflect.h"

void SortBySiblingIndex::Update() {
    engine::SortingGroup* group = __sortingGroup.Get();
    if (!group) {
        group = ZestLib::SceneObjectExtensions::GetOrAddComponent<engine::SortingGroup>(Owner());
        __sortingGroup = group;
        if (!group) return;
    }
    group->SetSortingOrder(Owner()->GetSiblingIndex());
}

ZS_REFLECT(SortBySiblingIndex) { type.Base<engine::Behaviour>(); }
