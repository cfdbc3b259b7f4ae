/*
 * SetOrder numbers the siblings' renderers from one running counter and treats the object's own
 * renderers last, when the counter already stands above all the others. scratch_ is a single list
 * reused for each subtree and cleared before each search, so no renderer of an earlier subtree is
 * numbered twice.
 */
#include "behaviours/children/BringToFront.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void BringToFront::SetOrder(bool front) {
    engine::SceneObject* self = Owner();
    engine::SceneObject* parent = self->Parent();
    if (!parent) {
        engine::Debug::LogWarning(ZestLib::TransformExtensions::GetFullPath(self) + " has no parent, so it has no siblings to sort against.",
                                  self);
        return;
    }
    // With startingOrder 10 and three sibling renderers, front gives them 10, 11 and 12 and this
    // object 13; back leaves 10 free for this object and gives them 11, 12 and 13.
    std::int32_t order = startingOrder + (front ? 0 : 1);
    for (auto& sibling : parent->Children()) {
        if (sibling.get() == self) continue;
        scratch_.clear();
        sibling->GetComponentsInChildren(scratch_, false);
        for (engine::Renderer* r : scratch_) r->SetSortingOrder(order++);
    }
    scratch_.clear();
    self->GetComponentsInChildren(scratch_, false);
    // One order for all of them: differences in sorting order among the object's own renderers are
    // lost.
    for (engine::Renderer* r : scratch_) r->SetSortingOrder(front ? order : startingOrder);
}

ZS_REFLECT(BringToFront) {
    type.Base<engine::Behaviour>()
        .Field("startingOrder", &BringToFront::startingOrder)
        .Method("ToFront", &BringToFront::ToFront)
        .Method("ToBack", &BringToFront::ToBack)
        .Method("SetOrder", &BringToFront::SetOrder);
}
