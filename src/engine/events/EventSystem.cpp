/*
 * Turns mouse or touch input into pointer events on scene objects, and keeps track of the selected
 * object. Each Update of the current system raycasts at the pointer, then handles hover, press,
 * drag and release in that order, all working on the shared pointer_. Press records the pressed
 * and draggable objects; ProcessDrag and Release deliver to those even after the pointer has moved
 * off them.
 */
#include "engine/events/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/events/BaseRaycaster.h"
#include "engine/events/EnabledList.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<EventSystem*>& Systems() {
    return EnabledList<EventSystem>::Items();
}

constexpr double kDoubleClickTime = 0.3;

} // namespace

// Walks backwards, so the system enabled last wins. When it is disabled, the one enabled before it
// in the same world takes over.
EventSystem* EventSystem::Current() {
    const World* world = World::Current();
    for (auto it = Systems().rbegin(); it != Systems().rend(); ++it)
        if ((*it)->GetWorld() == world) return *it;
    return nullptr;
}

EventSystem* EventSystem::EnsureCurrent(World& world) {
    for (auto it = Systems().rbegin(); it != Systems().rend(); ++it)
        if ((*it)->GetWorld() == &world) return *it;
    return world.CreateObject("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    EnabledList<EventSystem>::Add(this);
}

void EventSystem::OnDisable() {
    EnabledList<EventSystem>::Remove(this);
    // Sends the pending exits, so nothing stays hovered while this system is off.
    HandleEnterExit(nullptr);
}

// Handlers may call back into this method, so selecting_ refuses nested changes. During OnDeselect
// the old object is still the selected one; during OnSelect the new one already is. Null only
// clears the selection.
void EventSystem::SetSelectedObject(SceneObject* object) {
    if (selecting_) {
        Debug::LogError("Attempting to select an object while already selecting one.", this);
        return;
    }
    if (object == selected_.Get()) return;
    selecting_ = true;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_.Reset(object);
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    BaseRaycaster::GetRaycasters(GetWorld(), raycasters_);
    for (auto* r : raycasters_)
        r->Raycast(data, results);
    // Priority decides first: a hit of priority 10 at distance 5 precedes one of priority 0 at
    // distance 1. Depth is compared only between hits of the same raycaster, greater first. Full
    // ties keep the order in which the hits were added.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const int pa = a.module ? a.module->SortOrderPriority() : 0,
                  pb = b.module ? b.module->SortOrderPriority() : 0;
        if (pa != pb) return pa > pb;
        if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

void EventSystem::Update() {
    // Other enabled systems stay idle, so input is not delivered twice.
    if (Current() != this) return;
    // The mouse drives the pointer; a real touch does when the mouse is idle.
    Vector2 position = Input::MousePosition();
    bool pressed = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
         released = Input::GetMouseButtonUp(0);
    bool touch = false;
    if (!pressed && !held && !released && Input::TouchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        touch = true;
        position = t.position;
        pressed = t.phase == TouchPhase::Began;
        released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch counts as held from its first frame until it ends, including phases in which it
        // does not move.
        held = !released;
    }
    // No movement is reported on the first frame or on a press. A finger landing at (300, 200)
    // after the last one left at (10, 10) would otherwise give a jump of (290, 190).
    pointer_.delta = havePointer_ && !pressed ? position - pointer_.position : Vector2::Zero();
    pointer_.position = position;
    havePointer_ = true;

    RaycastAll(pointer_, results_);
    pointer_.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
    SceneObject* target = pointer_.pointerCurrentRaycast.object;
    overUI_ =
        target && pointer_.pointerCurrentRaycast.module && pointer_.pointerCurrentRaycast.module->IsUI();

    HandleEnterExit(target);
    if (pressed) Press(target);
    // A release frame does not drag; Release finishes the drag instead.
    ProcessDrag(held && !released);
    if (released) {
        Release(target);
        // A lifted finger no longer points at anything, unlike a mouse, so everything hovered gets
        // its exit.
        if (touch) HandleEnterExit(nullptr);
    }
}

// Hover covers the target and all its ancestors, and only the difference between the old and new
// chains is notified. Moving between two buttons of one panel sends an exit to the first and an
// enter to the second, and nothing to the panel. A null target skips the shortcut, so whatever is
// left in hovered still gets its exit.
void EventSystem::HandleEnterExit(SceneObject* target) {
    if (target == pointer_.PointerEnter() && target) return;
    chain_.clear();
    for (SceneObject* o = target; o; o = o->Parent())
        chain_.push_back(o);
    auto inChain = [&](SceneObject* o) { return std::find(chain_.begin(), chain_.end(), o) != chain_.end(); };
    for (auto& ref : pointer_.hovered) {
        SceneObject* o = ref.Get();
        if (o && !inChain(o))
            ExecuteEvents::Execute<IPointerExitHandler>(
                o, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    auto wasHovered = [&](SceneObject* o) {
        return std::any_of(pointer_.hovered.begin(), pointer_.hovered.end(),
                           [o](const Ref<SceneObject>& r) { return r.Get() == o; });
    };
    for (SceneObject* o : chain_)
        if (!wasHovered(o))
            ExecuteEvents::Execute<IPointerEnterHandler>(
                o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    // Stored after the callbacks, because both passes above compare against the previous chain.
    pointer_.hovered.assign(chain_.begin(), chain_.end());
    pointer_.SetPointerEnter(target);
}

void EventSystem::Press(SceneObject* target) {
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    // Set before OnPointerDown is delivered, so a handler can clear it to let the drag begin
    // without the minimum distance.
    pointer_.useDragThreshold = true;
    pointer_.used = false;
    pointer_.pressPosition = pointer_.position;
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;

    // A press outside the selected object's handler clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(target) != selected_.Get()) SetSelectedObject(nullptr);

    SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // An object that handles only clicks becomes the pressed one, so that Release can match it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);

    const double now = Time::UnscaledTime();
    if (press && press == pointer_.PointerPress() && now - pointer_.clickTime < kDoubleClickTime)
        ++pointer_.clickCount;
    else
        pointer_.clickCount = 1;
    pointer_.clickTime = now;

    pointer_.SetPointerPress(press);
    pointer_.SetRawPointerPress(target);
    // May be another object than the pressed one, such as a list that scrolls when a button inside
    // it is dragged.
    pointer_.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(target));
}

void EventSystem::ProcessDrag(bool held) {
    SceneObject* drag = pointer_.PointerDrag();
    if (!held || !drag) return;
    if (!pointer_.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold_);
        // Squares are compared to avoid a root, and the distance counts from the press, not from
        // the last frame. With a threshold of 10, a move of (6, 7) gives 85 and stays a press; (8,
        // 6) gives 100 and starts the drag.
        if (pointer_.useDragThreshold &&
            (pointer_.position - pointer_.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
        // Once a drag has begun, the release no longer counts as a click.
        pointer_.eligibleForClick = false;
        // A press handled elsewhere than the drag ends here, so it does not stay pressed through the drag.
        if (SceneObject* press = pointer_.PointerPress(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.SetPointerPress(nullptr);
        }
    }
    // The drag object is read again, since the handlers above may have changed or destroyed it.
    // Frames without movement send no OnDrag.
    if (pointer_.delta != Vector2::Zero() && (drag = pointer_.PointerDrag()))
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

// The pressed object gets its up event wherever the pointer is, but a click only if the release
// lands on the same click handler. OnDrop reaches the object under the pointer before OnEndDrag
// reaches the dragged one, so the drop handler still sees the drag in progress.
void EventSystem::Release(SceneObject* target) {
    if (SceneObject* press = pointer_.PointerPress()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        if (pointer_.eligibleForClick &&
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(target) == press)
            ExecuteEvents::Execute<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(pointer_); });
        if (SceneObject* drag = pointer_.PointerDrag())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pointer_.eligibleForClick = false;
    pointer_.dragging = false;
    pointer_.SetPointerPress(nullptr);
    pointer_.SetRawPointerPress(nullptr);
    pointer_.SetPointerDrag(nullptr);
}

} // namespace engine

ZS_REFLECT(engine::EventSystem) {
    using engine::EventSystem;
    // Writes to CurrentSelectedObject go through SetSelectedObject, so they send the same select
    // and deselect events.
    type.Base<engine::Behaviour>()
        .Property("Current", &EventSystem::Current)
        .Property("CurrentSelectedObject", &EventSystem::CurrentSelectedObject,
                  &EventSystem::SetSelectedObject)
        .Property("AlreadySelecting", &EventSystem::AlreadySelecting)
        .Property("PixelDragThreshold", &EventSystem::PixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .Method("SetSelectedObject", &EventSystem::SetSelectedObject)
        .Method("IsPointerOverObject", &EventSystem::IsPointerOverObject)
        .Method("IsPointerOverUI", &EventSystem::IsPointerOverUI);
}
