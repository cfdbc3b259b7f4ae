/*
 * Puts a picture on the object's first available renderer, from a resource name or from encoded
 * bytes. The name path goes through Load and Show, with one retry under the fallback name; the
 * bytes path decodes and then uses the same Show. A newly set picture clears _hasBeenFit, so the
 * next Update can fit it. Update also turns an outside change of spriteName into a SetImage call.
 */
#include "behaviours/setters/ImageSetter.h"

#include "behaviours/setters/FitScaleToTarget.h"
#include "behaviours/setters/SpriteLoader.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/SvgImage.h"

namespace Tessel::Tidbits {

void ImageSetter::Initialize() {
    _initialized = true;
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!_image) _image = GetComponent<engine::Image>();
    if (!_svgImage) _svgImage = GetComponent<engine::SvgImage>();
}

void ImageSetter::Start() {
    // An earlier SetImage has already done the lookup. The flag is also a registered field, so a
    // scene that sets it to true skips the lookup and keeps just the references it set.
    if (!_initialized) Initialize();
}

void ImageSetter::Update() {
    if (spriteName != _mostRecentImageName) SetImage(spriteName);
    // Comes after the name check, so a name changed from outside is loaded and fitted in the same
    // frame.
    if (fitToTarget && !_hasBeenFit) FitToTarget();
}

// Must follow the order of preference in Show: the vector image counts only when neither of the
// other two is present. Otherwise Load would fill the pointer that Show does not use.
bool ImageSetter::ShowsVector() const { return !_spriteRenderer && !_image && _svgImage; }

bool ImageSetter::Load(const std::string& name, std::shared_ptr<engine::Sprite>& sprite,
                       std::shared_ptr<engine::VectorSprite>& vector) const {
    if (name.empty()) return false;
    // With no renderer neither pointer is filled; the answer only tells SetImage whether the name
    // exists, so it can report a missing renderer rather than a missing picture.
    if (!_spriteRenderer && !_image && !_svgImage) return engine::Resources::Exists(name, "sprites");
    if (ShowsVector()) return (vector = engine::Resources::Load<engine::VectorSprite>(name)) != nullptr;
    return (sprite = engine::Resources::Load<engine::Sprite>(name)) != nullptr;
}

// Uses the pointer that suits the chosen renderer and ignores the other. Enabling matters because
// an earlier SetImage may have hidden the renderer.
bool ImageSetter::Show(const std::shared_ptr<engine::Sprite>& sprite, const std::shared_ptr<engine::VectorSprite>& vector) {
    if (auto* r = _spriteRenderer.Get()) {
        r->SetSprite(sprite);
        r->SetEnabled(true);
    } else if (auto* i = _image.Get()) {
        i->SetSprite(sprite);
        i->SetEnabled(true);
    } else if (auto* v = _svgImage.Get()) {
        v->SetSprite(vector);
        v->SetEnabled(true);
    } else {
        return false;
    }
    return true;
}

void ImageSetter::SetImage(const std::string& newImageName) {
    // Trimmed before the lookup, so a name of blanks counts as empty and takes the not-found path.
    std::string name(ZestLib::Internal::Trim(newImageName));
    if (!_initialized) Initialize();
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::VectorSprite> vector;
    bool found = Load(name, sprite, vector);
    if (!found && allowSettingToNull) {
        bool cleared = false;
        // Every present renderer is disabled, but only the first loses its picture, as that is the
        // one Show fills. With a sprite renderer and a UI image, both go dark and the UI image
        // keeps its sprite. The lambda is generic because the vector image takes another pointer
        // type.
        auto hide = [&](auto* renderer, auto none) {
            if (!renderer) return;
            renderer->SetEnabled(false);
            if (!cleared) renderer->SetSprite(none);
            cleared = true;
        };
        hide(_spriteRenderer.Get(), std::shared_ptr<engine::Sprite>());
        hide(_image.Get(), std::shared_ptr<engine::Sprite>());
        hide(_svgImage.Get(), std::shared_ptr<engine::VectorSprite>());
    } else {
        if (!found) {
            engine::Debug::LogError(Owner()->Name() + ": Couldn't find image: " + name, this);
            // One retry only: if the fallback is missing too, that is logged and Show receives
            // null pointers, so the previous picture does not stay.
            name = kMissingArtwork;
            found = Load(name, sprite, vector);
            if (!found) engine::Debug::LogError(Owner()->Name() + ": Couldn't find image: " + name, this);
        }
        if (found && !_spriteRenderer && !_image && !_svgImage) {
            engine::Debug::LogError("Tried to set image, but no renderer was available.", this);
            return;
        }
        Show(sprite, vector);
    }
    _hasBeenFit = false;
    // Both get the name finally used, so Update sees no change next frame: " cat " is stored as
    // "cat", and an unknown name as the fallback's. A hidden picture keeps the requested name.
    spriteName = name;
    _mostRecentImageName = name;
}

void ImageSetter::SetImage(std::span<const std::uint8_t> bytes) {
    if (!_initialized) Initialize();
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::VectorSprite> vector;
    // Decoding yields an ordinary sprite, which a vector image cannot take, so the fallback is
    // loaded as a vector resource instead.
    if (ShowsVector()) {
        engine::Debug::LogError(Owner()->Name() + ": A vector image cannot show image bytes; showing " + kMissingArtwork, this);
        Load(kMissingArtwork, sprite, vector);
    } else if (!(sprite = SpriteLoader::LoadNewSprite(bytes, 100, SpriteMeshType::Tight))) {
        engine::Debug::LogError(Owner()->Name() + ": The image bytes are no picture that can be shown; showing " + kMissingArtwork, this);
        Load(kMissingArtwork, sprite, vector);
    }
    if (!Show(sprite, vector)) engine::Debug::LogError("Tried to set image, but no renderer was available.", this);
    // Only the fit is reset. With the names untouched, Update leaves these bytes in place until
    // spriteName differs from the last recorded name.
    _hasBeenFit = false;
}

void ImageSetter::FitToTarget() {
    engine::Renderer* into = target.Get();
    if (!into) return;
    if (auto* r = _spriteRenderer.Get()) FitScaleToTarget::ScaleToFit(*r->Owner()->GetTransform(), r->WorldBounds(), into->WorldBounds(), ratio);
    // Also set when there is no sprite renderer or the fit was refused, so Update tries once per
    // picture. Without a target the early return leaves it false, and Update tries again each
    // frame until one is set.
    _hasBeenFit = true;
}

// Changes the alpha of each renderer present, not just the one showing the picture, and keeps the
// other colour channels. It does no lookup: before Initialize has run, only references set by the
// scene are affected.
void ImageSetter::SetAlpha(float alphaValue) {
    if (auto* r = _spriteRenderer.Get()) r->SetColor(r->GetColor().WithAlpha(alphaValue));
    if (auto* i = _image.Get()) i->SetColor(i->GetColor().WithAlpha(alphaValue));
    if (auto* v = _svgImage.Get()) v->SetColor(v->GetColor().WithAlpha(alphaValue));
}

void ImageSetter::CacheOriginalAlpha() {
    if (auto* r = _spriteRenderer.Get()) originalSpriteRendererAlpha = r->GetColor().a;
    if (auto* i = _image.Get()) originalImageAlpha = i->GetColor().a;
    if (auto* v = _svgImage.Get()) originalImageAlpha = v->GetColor().a;
}

// Needs CacheOriginalAlpha first, or values set by the scene: the stored alphas start at 0, which
// would make the renderers fully transparent.
void ImageSetter::ResetAlphaToOriginal() {
    if (auto* r = _spriteRenderer.Get()) r->SetColor(r->GetColor().WithAlpha(originalSpriteRendererAlpha));
    if (auto* i = _image.Get()) i->SetColor(i->GetColor().WithAlpha(originalImageAlpha));
    if (auto* v = _svgImage.Get()) v->SetColor(v->GetColor().WithAlpha(originalImageAlpha));
}

} // namespace Tessel::Tidbits

// Only the name overload of SetImage is registered, and the cast selects it; the bytes overload is
// left to C++ callers such as ArtifactImage.
ZS_REFLECT(Tessel::Tidbits::ImageSetter) {
    using T = Tessel::Tidbits::ImageSetter;
    type.Base<engine::Behaviour>()
        .Field("spriteName", &T::spriteName)
        .Field("allowSettingToNull", &T::allowSettingToNull)
        .Field("fitToTarget", &T::fitToTarget)
        .Field("target", &T::target)
        .Field("ratio", &T::ratio)
        .Field("_spriteRenderer", &T::_spriteRenderer)
        .Field("_image", &T::_image)
        .Field("_svgImage", &T::_svgImage)
        .Field("_initialized", &T::_initialized)
        .Field("originalSpriteRendererAlpha", &T::originalSpriteRendererAlpha)
        .Field("originalImageAlpha", &T::originalImageAlpha)
        .Field("_mostRecentImageName", &T::_mostRecentImageName)
        .Field("_hasBeenFit", &T::_hasBeenFit)
        .Method("SetImage", static_cast<void (T::*)(const std::string&)>(&T::SetImage))
        .Method("Initialize", &T::Initialize)
        .Method("FitToTarget", &T::FitToTarget)
        .Method("SetAlpha", &T::SetAlpha)
        .Method("CacheOriginalAlpha", &T::CacheOriginalAlpha)
        .Method("ResetAlphaToOriginal", &T::ResetAlphaToOriginal);
}
