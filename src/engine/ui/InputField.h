// The clickable controls: Button, Toggle, Dropdown and InputField.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

/// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<> onClick;
    /// Clicks from code, under the same conditions as the pointer.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

/// A switch flipped by clicks; its graphic (the check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<bool> onValueChanged;
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

/// A choice among options; a click opens or closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    SceneEvent<int> onValueChanged;

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(std::vector<std::string> texts);
    void ClearOptions();
    /// The chosen index, kept within the options (0 without any).
    int Value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    /// The chosen option's text; empty without options.
    std::string_view CaptionText() const;
    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();
    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(int value, bool notify);
    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
};

/// Editable text: focused by a click or ActivateInputField, and left on deselection or Return (raising
/// onEndEdit). While focused it takes the frame's typed text; Backspace removes the last character.
class InputField : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<std::string> onValueChanged;
    SceneEvent<std::string> onEndEdit;

    const std::string& Text() const { return text_; }
    /// Cut to the character limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// Characters (code points) allowed; 0 for no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    void TakeTypedText();
    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

} // namespace engine
