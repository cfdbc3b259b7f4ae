// Toggle: a switch flipped by clicks, showing its check mark while on.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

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

} // namespace engine
