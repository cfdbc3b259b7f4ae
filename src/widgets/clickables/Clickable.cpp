/*
 * Turns mouse and UI presses into scene events and tells taps from drags. Update follows the
 * primary pointer and keeps isDrag_ current, while the mouse and pointer handlers consult that
 * flag before raising a click. Since Update clears the flag on release, the click handlers must
 * run before it in that frame for a drag to be noticed.
 */
#include "widgets/clickables/Clickable.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace ZestLib {
namespace {

// The primary pointer this frame: the mouse, or the first touch while the mouse is idle.
struct PrimaryPointer {
    engine::Vector2 position;
    bool down = false, up = false;
};

PrimaryPointer ReadPointer() {
    using engine::Input;
    PrimaryPointer p{Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
    // Touch is read only when the mouse button is neither held nor changing, so one press isn't
    // taken from both sources.
    if (!p.down && !p.up && !Input::GetMouseButton(0) && Input::TouchCount() > 0) {
        const engine::Touch t = Input::GetTouch(0);
        p.position = t.position;
        p.down = t.phase == engine::TouchPhase::Began;
        // A cancelled touch counts as a release, or the press point would stay set.
        p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    }
    return p;
}

} // namespace

void Clickable::Update() {
    // At 96 dots per inch the default threshold comes to about 10 pixels.
    effectiveDragThreshold = dragDistanceThreshold * engine::Screen::Dpi();
    const PrimaryPointer pointer = ReadPointer();
    if (pointer.down) mouseDownPoint_ = pointer.position;
    // Tested apart from the press, so a press and release within one frame leaves no press point
    // behind.
    if (pointer.up) {
        mouseDownPoint_.reset();
        isDrag_ = false;
    } else if (mouseDownPoint_) {
        // Measured straight from the press point, not along the path, so moving back near it makes
        // the press a tap again. The last distance is kept after release.
        lastDragDistance = engine::Vector2::Distance(*mouseDownPoint_, pointer.position);
        isDrag_ = lastDragDistance > effectiveDragThreshold;
    } else {
        isDrag_ = false;
    }
}

bool Clickable::UiHasSelection() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->CurrentSelectedObject();
}

void Clickable::Raise(SceneObjectEvent& event, const char* what) {
    EventExtensions::SafeInvoke(event, Owner());
    engine::Debug::Log(std::string(what) + TransformExtensions::GetFullPath(Owner()), this);
}

void Clickable::OnMouseDown() {
    // Only the mouse path looks at the UI selection; the pointer handlers below come from the UI
    // itself and skip that check.
    if (!Enabled() || UiHasSelection()) return;
    Raise(onPointerDown, "Mouse down: ");
}

void Clickable::OnMouseUpAsButton() {
    if (!Enabled() || UiHasSelection() || isDrag_) return;
    Raise(onClick, "Mouse up: ");
}

void Clickable::OnPointerDown(engine::PointerEventData&) {
    if (Enabled()) Raise(onPointerDown, "Pointer down: ");
}

void Clickable::OnPointerUp(engine::PointerEventData&) {
    // Raised after a drag too, so listeners can pair it with the press; only the click is
    // withheld.
    if (Enabled()) Raise(onPointerUp, "Pointer up: ");
}

void Clickable::OnPointerClick(engine::PointerEventData&) {
    if (Enabled() && !isDrag_) Raise(onClick, "Object clicked: ");
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Clickable) {
    using T = ZestLib::Clickable;
    type.Base<engine::Behaviour>()
        .Field("onPointerDown", &T::onPointerDown)
        .Field("onPointerUp", &T::onPointerUp)
        .Field("onClick", &T::onClick)
        .Field("dragDistanceThreshold", &T::dragDistanceThreshold)
        .Field("effectiveDragThreshold", &T::effectiveDragThreshold)
        .Field("lastDragDistance", &T::lastDragDistance)
        .Property("IsDrag", &T::IsDrag);
}
