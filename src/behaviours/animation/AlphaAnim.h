// AlphaAnim: pulses the opacity of the sprite on its object by a sine of the scene time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Tessel::Tidbits {

class AlphaAnim : public engine::Behaviour {
public:
    float min = 0, max = 0, xSpeed = 0;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SpriteRenderer> _sprite;
    float _offset = 0;
};

} // namespace Tessel::Tidbits
