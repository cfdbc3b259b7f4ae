// ImageSetter: shows a named sprite (with the "MissingArtwork_slug" fallback) or image bytes on its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {
class Image;
class Renderer;
class Sprite;
class SpriteRenderer;
class SvgImage;
class VectorSprite;
} // namespace engine

namespace Tessel::Tidbits {

/// The picture goes to the first present of its own sprite renderer, UI image and vector image (a vector
/// image shows the "vectorsprites" resource of the name, the others the "sprites" one). `spriteName` is
/// watched every frame, so a name set by a binding or animation shows in the next frame; SetImage keeps
/// it in step. Messages go to the engine's log with the object as context.
class ImageSetter : public engine::Behaviour {
public:
    static constexpr const char* kMissingArtwork = "MissingArtwork_slug";

    std::string spriteName;
    /// An empty or missing name hides the picture instead of showing the fallback.
    bool allowSettingToNull = false;
    /// After each new picture, in the next frame, scale the sprite renderer once to fit `target`.
    bool fitToTarget = false;
    engine::Ref<engine::Renderer> target;
    float ratio = 0.65f;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::SvgImage> _svgImage;
    bool _initialized = false;
    float originalSpriteRendererAlpha = 0;
    float originalImageAlpha = 0;
    std::string _mostRecentImageName;
    bool _hasBeenFit = false;

    /// Looks up each renderer that is still none on the own object.
    void Initialize();
    /// The trimmed name's sprite; a missing or empty one logs "<object>: Couldn't find image: <name>" and
    /// takes "MissingArtwork_slug" once (or, with allowSettingToNull, hides the renderers).
    void SetImage(const std::string& newImageName);
    /// Bytes of a PNG or JPG; bytes that do not decode log an error and show "MissingArtwork_slug". The
    /// names stay as they are.
    void SetImage(std::span<const std::uint8_t> bytes);
    /// Only the sprite renderer is fitted; a degenerate fit (zero size) leaves the scale.
    void FitToTarget();
    void SetAlpha(float alphaValue);
    void CacheOriginalAlpha();
    void ResetAlphaToOriginal();

protected:
    void Start() override;
    void Update() override;

private:
    /// The first present renderer, enabled, shows the picture; false, logged, when there is none.
    bool Show(const std::shared_ptr<engine::Sprite>& sprite, const std::shared_ptr<engine::VectorSprite>& vector);
    bool ShowsVector() const;
    bool Load(const std::string& name, std::shared_ptr<engine::Sprite>& sprite, std::shared_ptr<engine::VectorSprite>& vector) const;
};

} // namespace Tessel::Tidbits
