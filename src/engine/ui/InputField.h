// InputField: editable text, focused by a click.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include <string>

namespace engine {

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
