/*
 * Holds the pixel target's lifetime functions and the one active target that reads go through.
 * SetActive chooses the target, and Texture2D::ReadPixels, defined here, checks its rectangle
 * against that target and copies the block with CopyFrom.
 */
#include "engine/image/RenderTexture.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/Debug.h"

namespace engine {
namespace {
Ref<RenderTexture>& ActiveRef() {
    static Ref<RenderTexture> active;
    return active;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, TextureFormat format)
    : pixels_(width, height, format), depth_(depth) {}

// Resizing to 0 x 0 keeps the format, and ReadPixels then rejects any non-empty rectangle while
// this target is active.
void RenderTexture::Release() { pixels_.Reinitialize(0, 0, pixels_.Format()); }

RenderTexture* RenderTexture::Active() { return ActiveRef().Get(); }
void RenderTexture::SetActive(RenderTexture* texture) { ActiveRef().Reset(texture); }

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    RenderTexture* active = RenderTexture::Active();
    if (!active) {
        Debug::LogError("Texture2D.ReadPixels: no render texture is active", this);
        return;
    }
    // The casts drop fractions towards zero, so x = 10.9 reads from column 10.
    const RectInt block{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                        static_cast<int>(source.height)};
    if (!Inside(block, {0, 0, active->Width(), active->Height()})) {
        Debug::LogError("Texture2D.ReadPixels: the rectangle lies outside the render texture", this);
        return;
    }
    CopyFrom(active->Pixels(), block, destX, destY);
}

} // namespace engine

ZS_REFLECT(engine::RenderTexture) {
    using engine::RenderTexture;
    type.Base<engine::Asset>()
        .Property("Width", &RenderTexture::Width)
        .Property("Height", &RenderTexture::Height)
        .Property("Depth", &RenderTexture::Depth)
        .Method("Release", &RenderTexture::Release);
}
