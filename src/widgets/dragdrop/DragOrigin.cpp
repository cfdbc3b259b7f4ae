/*
 * Runs a drag from press to release. A press clones the template, gives the clone's DragItem its
 * offset and parameters and sets the origin's visibility; after that the item moves itself and
 * targets record their overlaps on it. DragEnded, reached from pointer up, focus loss or a direct
 * call, chooses between an overlapped target, a tapped one and none, then updates visibility,
 * raises the origin's event and lastly calls Dropped on the item. A count shared by the origins
 * decides when an added raycaster is removed.
 */
#include "widgets/dragdrop/DragOrigin.h"

#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragTarget.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ValueBase.h"
#include "scripting/bindings/Binding.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace ZestLib {
namespace {

// Shared by all origins: the raycaster one of them had to add, removed with the last origin.
engine::Ref<engine::Physics2DRaycaster>& SharedRaycaster() {
    static engine::Ref<engine::Physics2DRaycaster> raycaster;
    return raycaster;
}

} // namespace

int DragOrigin::dragOriginCount_ = 0;

engine::Physics2DRaycaster* DragOrigin::AddedRaycaster() {
    return SharedRaycaster().Get();
}

void DragOrigin::Awake() {
    ++dragOriginCount_;
    if (engine::Camera* cam = engine::Camera::Main(); cam && cam->GetWorld() == GetWorld()) {
        bool added = false;
        engine::Physics2DRaycaster* r = engine::Physics2DRaycaster::EnsureOn(*cam->Owner(), &added);
        // Remembered only when it was added here; a raycaster the camera already had must outlive
        // the last origin.
        if (added) SharedRaycaster() = r;
    }
    engine::EventSystem::EnsureCurrent(*GetWorld());
}

void DragOrigin::OnDestroy() {
    --dragOriginCount_;
    // With three origins alive, the first two destructions stop here and the third goes on to
    // remove the raycaster.
    if (dragOriginCount_ > 0) return;
    if (engine::Physics2DRaycaster* r = SharedRaycaster().Get()) r->GetWorld()->Destroy(r);
    SharedRaycaster().Reset();
}

// Writes the enabled flags outright and remembers no earlier state, so SetHidden(false) also turns
// on a renderer that was off before the drag.
void DragOrigin::SetHidden(bool hide) {
    std::vector<engine::Renderer*> renderers;
    Owner()->GetComponentsInChildren(renderers);
    for (auto* r : renderers) r->SetEnabled(!hide);
    std::vector<engine::BoxCollider2D*> boxes;
    Owner()->GetComponentsInChildren(boxes);
    for (auto* b : boxes) b->SetEnabled(!hide);
    hidden_ = hide;
}

void DragOrigin::OnPointerDown(engine::PointerEventData& data) {
    const engine::SceneObject* original = template_.Get();
    if (!original) return;
    engine::Transform* under = parent.Get();
    engine::SceneObject* copy = engine::Instantiate(original, under ? under->Owner() : nullptr);
    if (!copy) return;
    auto* item = copy->GetComponent<DragItem>();
    if (!item) {
        // Removed at once, so the rejected copy does not linger in the scene for the rest of the
        // frame.
        GetWorld()->DestroyImmediate(copy);
        engine::Debug::LogError("The drag template of " + TransformExtensions::GetFullPath(Owner()) +
                                    " has no DragItem on its root; the press is ignored.",
                                this);
        return;
    }
    const engine::Transform* self = Owner()->GetTransform();
    copy->GetTransform()->SetPositionAndRotation(self->Position(), self->Rotation());
    // A template kept inactive in the scene still gives a copy that can be seen and dragged.
    if (!copy->ActiveSelf()) copy->SetActive(true);
    // The copy shows what it carries in the frame it replaces the hidden origin, not a frame later.
    std::vector<BindingBase*> bindings;
    // Comes after the activation above, because the search covers active descendants.
    copy->GetComponentsInChildren(bindings);
    for (auto* binding : bindings)
        if (binding->Synchronizing()) binding->Refresh();
    dragItem_ = item;
    // Keeps the grabbed spot under the pointer. An origin at (2, 1) pressed at (2.3, 1.1) gives
    // (-0.3, -0.1), so with the pointer at (5, 4) DragItem::Update puts the copy at (4.7, 3.9).
    item->offset = self->Position() - data.pointerPressRaycast.worldPosition;
    item->dragParams = dragParams;
    // While the copy is selected, MouseUpOut also stays silent, since it returns when the event
    // system has a selected object.
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->SetSelectedObject(copy);
    SetHidden(hiddenOnDrag);
    EventExtensions::SafeInvoke(onDragStarted);
}

void DragOrigin::OnPointerUp(engine::PointerEventData&) {
    DragEnded();
}

void DragOrigin::OnApplicationFocus(bool focused) {
    if (!focused) DragEnded();
}

DragTarget* DragOrigin::FindTapTarget(DragItem* item) const {
    std::vector<DragTarget*> targets = GetWorld()->FindObjectsOfType<DragTarget>();
    // CanAccept is asked of each enabled target, so a target with its own dragParams may load the
    // item's values here even if it is not the one chosen.
    std::erase_if(targets, [&](DragTarget* t) { return !t->Enabled() || !t->CanAccept(item); });
    // Sibling indices are relative to each target's own parent, so targets under different parents
    // can tie. The stable sort keeps ties in search order: with indices 2, 0 and 0 the second
    // target wins.
    std::stable_sort(targets.begin(), targets.end(), [](const DragTarget* a, const DragTarget* b) {
        return a->Owner()->GetSiblingIndex() < b->Owner()->GetSiblingIndex();
    });
    return targets.empty() ? nullptr : targets.front();
}

void DragOrigin::DragEnded() {
    DragItem* item = dragItem_.Get();
    // A disabled item means the drag has already ended, so a pointer up that follows a loss of
    // focus does nothing.
    if (!item || !item->Enabled()) return;
    if (item->IsOverTarget()) {
        SetHidden(hiddenOnDropSuccess);
        EventExtensions::SafeInvoke(onDroppedOnTarget);
        // Null makes the item look up its nearest target itself, after the listeners above have
        // run.
        item->Dropped(nullptr);
        return;
    }
    DragTarget* tap = nullptr;
    if (allowTap) {
        const engine::Vector3 a = item->Owner()->GetTransform()->Position(), b = Owner()->GetTransform()->Position();
        // Depth is ignored. With the default threshold of 0.2, a copy moved by (0.1, 0.1) is about
        // 0.14 away and counts as a tap, while one moved by (0.3, 0) does not.
        if (engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}) < dragThreshold) tap = FindTapTarget(item);
    }
    if (tap) {
        engine::Debug::Log(Owner()->Name() + " tapped", this);
        SetHidden(hiddenOnDropSuccess);
        EventExtensions::SafeInvoke(onDroppedOnTarget);
    } else {
        // A drop on nothing shows the origin again, whatever the two hiding flags say.
        SetHidden(false);
        EventExtensions::SafeInvoke(onDroppedOffTarget);
    }
    item->Dropped(tap);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DragOrigin) {
    using T = ZestLib::DragOrigin;
    type.Base<engine::Behaviour>()
        .Field("template", &T::template_)
        .Field("parent", &T::parent)
        .Field("hiddenOnDrag", &T::hiddenOnDrag)
        .Field("hiddenOnDropSuccess", &T::hiddenOnDropSuccess)
        .Field("onDragStarted", &T::onDragStarted)
        .Field("onDroppedOnTarget", &T::onDroppedOnTarget)
        .Field("onDroppedOffTarget", &T::onDroppedOffTarget)
        .Field("dragParams", &T::dragParams)
        .Field("dragThreshold", &T::dragThreshold)
        .Field("allowTap", &T::allowTap)
        .Property("hidden", &T::Hidden)
        .Method("SetHidden", &T::SetHidden)
        .Method("DragEnded", &T::DragEnded);
}

ZS_REFLECT(ZestLib::DragMaster) {
    type.Base<engine::Behaviour>();
}
