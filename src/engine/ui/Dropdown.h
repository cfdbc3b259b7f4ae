// Dropdown: a choice among options, opened and closed by clicks.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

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

} // namespace engine
