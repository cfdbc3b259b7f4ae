#include "engine/ui/Controls.h"

#include "engine/image/Sprite.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

bool LeftClick(const PointerEventData& data) {
    return data.button == PointerButton::Left;
}

// Byte length of the first `limit` UTF-8 code points.
std::size_t CodePointPrefix(const std::string& s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count++ == limit) return i;
    }
    return s.size();
}

} // namespace

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (LeftClick(data)) Press();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Set(isOn_, false);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_.Reset(graphic);
    Set(isOn_, false);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (Graphic* g = graphic_.Get()) g->SetEnabled(on);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (LeftClick(data) && IsInteractable()) SetIsOn(!isOn_);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    Set(value_, false);
}

void Dropdown::AddOptions(std::vector<std::string> texts) {
    for (auto& t : texts)
        options_.push_back({std::move(t), nullptr});
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}
void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    value = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    const bool changed = value != value_;
    value_ = value;
    if (changed && notify) onValueChanged.Invoke(value_);
}

std::string_view Dropdown::CaptionText() const {
    return options_.empty() ? std::string_view() : std::string_view(options_[value_].text);
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (!LeftClick(data)) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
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
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (LeftClick(data)) ActivateInputField();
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
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c; // control characters are keys, not text
    Set(std::move(text), true);
    if (submit) DeactivateInputField();
}

} // namespace engine

ZS_REFLECT(engine::Button) {
    using engine::Button;
    type.Base<engine::Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

ZS_REFLECT(engine::Toggle) {
    using engine::Toggle;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOn)
        .Property("Graphic", &Toggle::CheckGraphic, &Toggle::SetCheckGraphic)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

ZS_REFLECT(engine::Dropdown::OptionData) {
    using O = engine::Dropdown::OptionData;
    type.Name("Dropdown.OptionData").Field("text", &O::text).Field("image", &O::image);
}

ZS_REFLECT(engine::Dropdown) {
    using engine::Dropdown;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Property("Options", &Dropdown::Options, &Dropdown::SetOptions)
        .Property("Value", &Dropdown::Value, &Dropdown::SetValue)
        .Property("CaptionText", [](Dropdown& d) { return std::string(d.CaptionText()); })
        .Property("IsExpanded", &Dropdown::IsExpanded)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("AddOptions", &Dropdown::AddOptions)
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

ZS_REFLECT(engine::InputField) {
    using engine::InputField;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Property("Text", &InputField::Text, &InputField::SetText)
        .Property("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Property("IsFocused", &InputField::IsFocused)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}
