/*
 * Keeps a dropdown's options, its chosen index and a flag for whether the list is open. SetOptions
 * and the value setters go through Set, which holds the index within the options and decides
 * whether to raise onValueChanged. A left click toggles the flag through Show and Hide; opening
 * needs an interactable control, closing does not.
 */
#include "engine/ui/Dropdown.h"

#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Fits the old index to the new list without raising the event: index 4 with three options
    // becomes 2.
    Set(value_, false);
}

void Dropdown::AddOptions(std::vector<std::string> texts) {
    // Appending cannot push the index out of range, so Set is not needed here.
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
    // The empty case comes first because std::clamp is undefined when the upper bound, here -1,
    // lies below the lower.
    value = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    const bool changed = value != value_;
    // Stored before the event is raised, so listeners that read Value see the new index.
    value_ = value;
    if (changed && notify) onValueChanged.Invoke(value_);
}

std::string_view Dropdown::CaptionText() const {
    // The index needs no check because Set and ClearOptions keep it valid. The view points into
    // the option's string, so it must not outlive a change to the options.
    return options_.empty() ? std::string_view() : std::string_view(options_[value_].text);
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (expanded_)
        Hide();
    else
        Show();
}

} // namespace engine

ZS_REFLECT(engine::Dropdown::OptionData) {
    using O = engine::Dropdown::OptionData;
    type.Name("Dropdown.OptionData").Field("text", &O::text).Field("image", &O::image);
}

ZS_REFLECT(engine::Dropdown) {
    using engine::Dropdown;
    // CaptionText is copied into a string, so reflected callers hold no view into the options.
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .SerializedProperty("Options", &Dropdown::Options, &Dropdown::SetOptions)
        .Property("Value", &Dropdown::Value, &Dropdown::SetValue)
        .Property("CaptionText", [](Dropdown& d) { return std::string(d.CaptionText()); })
        .Property("IsExpanded", &Dropdown::IsExpanded)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("AddOptions", &Dropdown::AddOptions)
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}
