/*
 * Holds the editing logic of a text field: programmatic and typed changes alike pass through Set,
 * which applies the character limit and raises onValueChanged. Focus is a flag set by
 * ActivateInputField and cleared by DeactivateInputField, and Update reads the keyboard while it
 * is set. Deselecting, disabling or pressing Return ends the edit through the same
 * DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {
namespace {

// Byte length of the first `limit` UTF-8 code points.
std::size_t CodePointPrefix(const std::string& s, int limit) {
    // Continuation bytes (10xxxxxx) are skipped, so the cut falls on a character's first byte:
    // "aéb" with limit 2 gives 3, as é takes two bytes.
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count++ == limit) return i;
    }
    return s.size();
}

} // namespace

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
    // Re-applies the limit to the present text, so a lower limit can shorten it and raise
    // onValueChanged.
    Set(text_, true);
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) text.resize(CodePointPrefix(text, characterLimit_));
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a nested or second call returns early and onEndEdit is raised
    // once per edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (focused_) TakeTypedText();
}

void InputField::TakeTypedText() {
    const std::string& typed = Input::InputString();
    const bool erase = Input::GetKeyDown(KeyCode::Backspace);
    const bool submit = Input::GetKeyDown(KeyCode::Return);
    if (typed.empty() && !erase && !submit) return;
    std::string text = text_;
    if (erase && !text.empty()) {
        // Steps back over continuation bytes so that a whole UTF-8 character goes, not its last
        // byte.
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c; // control characters are keys, not text
    Set(std::move(text), true);
    // Comes after Set, so onEndEdit carries the text typed in the same frame.
    if (submit) DeactivateInputField();
}

} // namespace engine

ZS_REFLECT(engine::InputField) {
    using engine::InputField;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Property("Text", &InputField::Text, &InputField::SetText)
        .SerializedProperty("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Property("IsFocused", &InputField::IsFocused)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}
