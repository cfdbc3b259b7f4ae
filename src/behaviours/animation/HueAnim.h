// HueAnim: cycles the hue of the sprite on its object by a sine of the scene time, keeping the saturation
// and value it started with; the sprite is drawn fully opaque.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Tessel::Tidbits {

class HueAnim : public engine::Behaviour {
public:
    /// Hues from 0 to 1.
    float min = 0, max = 0, xSpeed = 0;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SpriteRenderer> _sprite;
    float _originalHue = 0, _originalSaturation = 0, _originalValue = 0;
};

} // namespace Tessel::Tidbits
