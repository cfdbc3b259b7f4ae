// SpriteMask: a sprite's shape that sprite renderers set to a mask interaction show inside or outside of.
#pragma once

#include "engine/core/Component.h"
#include "engine/image/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

/// The shape is where the sprite's alpha is above the cutoff. Masks draw nothing themselves; every
/// visible mask seen by a camera applies to the sprites that camera draws.
class SpriteMask : public Behaviour {
public:
    ~SpriteMask() override;
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    float AlphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }
    bool IsVisible() const { return sprite_ && IsActiveAndEnabled(); }

    /// The enabled masks of every world, in enabling order.
    static const std::vector<SpriteMask*>& EnabledMasks();
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
};

} // namespace engine
