/*
 * Adds focus handling to the input field on the same object: focusing it on enable, reporting
 * focus changes in mobile mode, and telling whether its text is ready to confirm. These share one
 * cached lookup of the field, and each does without it if none is found.
 */
#include "widgets/paging/InputFieldHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/events/EventSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"

namespace Tessel::Tidbits {

bool InputFieldHelper::IsMobile() const {
    // Both the flag on the component and the stored setting must be on; a missing setting counts
    // as off.
    return emulateMobileinEditor && engine::Settings::Bool(kEmulateMobileSetting, false);
}

engine::InputField* InputFieldHelper::Field() const {
    // Looked up again whenever the reference is empty, so a field added later is still found. Each
    // failed call logs an error.
    if (!field_) field_.Reset(Owner()->GetComponent<engine::InputField>());
    if (!field_) engine::Debug::LogError("No InputField attached", this);
    return field_.Get();
}

void InputFieldHelper::OnEnable() {
    if (focusOnEnable) TakeFocus();
}

void InputFieldHelper::Update() {
    if (!IsMobile()) return;
    auto* field = Field();
    if (!field) return;
    const bool focused = field->IsFocused();
    // Compared with the previous frame, so an event fires once per change and not for as long as
    // the focus lasts.
    if (focused && !_wasFocusedLastFrame) onFocusGainedOnMobile.Invoke();
    if (!focused && _wasFocusedLastFrame) onFocusLostOnMobile.Invoke();
    _wasFocusedLastFrame = focused;
}

void InputFieldHelper::TakeFocus() {
    auto* field = Field();
    if (!field) return;
    // The selection is optional: without an event system the field is still activated.
    if (auto* events = engine::EventSystem::Current()) events->SetSelectedObject(Owner());
    field->ActivateInputField();
}

bool InputFieldHelper::readyForConfirmation() const {
    auto* field = Field();
    if (!field) return false;
    const bool hasText = !field->Text().empty();
    // In mobile mode text alone is not enough; the field must also have lost focus.
    return IsMobile() ? hasText && !field->IsFocused() : hasText;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::InputFieldHelper) {
    using T = Tessel::Tidbits::InputFieldHelper;
    type.Base<engine::Behaviour>()
        .Field("onFocusGainedOnMobile", &T::onFocusGainedOnMobile)
        .Field("onFocusLostOnMobile", &T::onFocusLostOnMobile)
        .Field("emulateMobileinEditor", &T::emulateMobileinEditor)
        .Field("focusOnEnable", &T::focusOnEnable)
        .Field("_wasFocusedLastFrame", &T::_wasFocusedLastFrame)
        .Property("readyForConfirmation", &T::readyForConfirmation)
        .Method("TakeFocus", &T::TakeFocus);
}
