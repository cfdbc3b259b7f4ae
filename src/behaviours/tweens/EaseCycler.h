// EaseCycler: steps a TweenToPoint through the named eases and shows the current one's name.
#pragma once

#include "behaviours/tweens/TweenToPoint.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Tessel::Tidbits {

class EaseCycler : public engine::Behaviour {
public:
    engine::Ref<TweenToPoint> tween;
    engine::Ref<engine::Text> label;

    /// The next named ease (after 37 back to 1), shown in the label.
    void Next();

protected:
    void Start() override { Show(); }

private:
    void Show();
};

} // namespace Tessel::Tidbits
