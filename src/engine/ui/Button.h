// Button: raises onClick when clicked while interactable.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<> onClick;
    /// Clicks from code, under the same conditions as the pointer.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
