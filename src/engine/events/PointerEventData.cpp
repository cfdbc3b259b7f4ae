// Registration of PointerButton, RaycastResult and PointerEventData, which live in PointerEventData.h only.
#include "engine/events/PointerEventData.h"

#include "engine/events/BaseRaycaster.h"
#include "engine/reflect/Reflect.h"

// Binds each name to its enumerator rather than to a number, so reordering the enum leaves the
// names right.
ZS_REFLECT(engine::PointerButton) {
    using B = engine::PointerButton;
    type.Enum("Left", B::Left).Enum("Right", B::Right).Enum("Middle", B::Middle);
}

// The data members are registered by member pointer. IsValid is computed from object, so it goes
// in as a property with a getter and no setter.
ZS_REFLECT(engine::RaycastResult) {
    using engine::RaycastResult;
    type.Field("object", &RaycastResult::object)
        .Field("module", &RaycastResult::module)
        .Field("distance", &RaycastResult::distance)
        .Field("depth", &RaycastResult::depth)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Property("IsValid", &RaycastResult::IsValid);
}

// Public state is registered as fields. The four tracked objects sit in private handles, so they
// are registered through their getters, which give null once the object is destroyed, and no
// setter is passed.
ZS_REFLECT(engine::PointerEventData) {
    using engine::PointerEventData;
    // The names are strings apart from the members, so renaming a member does not rename its entry
    // here.
    type.Field("pointerId", &PointerEventData::pointerId)
        .Field("button", &PointerEventData::button)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
        .Field("eligibleForClick", &PointerEventData::eligibleForClick)
        .Field("dragging", &PointerEventData::dragging)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("used", &PointerEventData::used)
        .Property("PointerEnter", &PointerEventData::PointerEnter)
        .Property("PointerPress", &PointerEventData::PointerPress)
        .Property("RawPointerPress", &PointerEventData::RawPointerPress)
        .Property("PointerDrag", &PointerEventData::PointerDrag);
}
