// Selectable: the base of the interactive controls: interactable flag, state colours with fading, selection.
#pragma once
#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    /// Scales every state colour, 1 to 5.
    float colorMultiplier = 1;
    /// Seconds (unscaled) to fade from one state colour to the next.
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

/// The state colour (times the multiplier) tints the target graphic, fading over fadeDuration. The state
/// is Disabled when not interactable, else Pressed while the pointer is down on it, else Selected, else
/// Highlighted while the pointer is over it, else Normal.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t);
    /// The graphic tinted by the states; the object's own graphic unless set.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    SelectionState CurrentSelectionState() const;
    /// The colour the state aims at (state colour times multiplier).
    Color StateColor(SelectionState state) const;

    /// Makes this the event system's selected object.
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    /// Re-reads the state and starts the tint towards its colour.
    void EvaluateAndTransition(bool instant = false);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool interactable_ = true;
    ColorBlock colors_;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
    Color fadeFrom_, fadeTo_;
    float fadeElapsed_ = 0, fadeTime_ = 0;
    bool fading_ = false;
};

} // namespace engine
