// InputFieldHelper: focuses a text input field and reports the on-screen keyboard's focus on mobile.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"

namespace Tessel::Tidbits {

/// This desktop build has no on-screen keyboard: it behaves as on a phone or tablet only while the
/// developer setting "emulateMobileDevice" is on and `emulateMobileinEditor` is set.
class InputFieldHelper : public engine::Behaviour {
public:
    static constexpr const char* kEmulateMobileSetting = "emulateMobileDevice";

    engine::SceneEvent<> onFocusGainedOnMobile;
    engine::SceneEvent<> onFocusLostOnMobile;
    bool emulateMobileinEditor = true;
    bool focusOnEnable = true;
    bool _wasFocusedLastFrame = false;

    /// Makes the field the selected object and opens it for typing.
    void TakeFocus();
    /// On mobile: the field has text and its keyboard is closed; elsewhere: the field has text.
    bool readyForConfirmation() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool IsMobile() const;
    /// The field on this object; logs "No InputField attached" when there is none.
    engine::InputField* Field() const;
    mutable engine::Ref<engine::InputField> field_;
};

} // namespace Tessel::Tidbits
