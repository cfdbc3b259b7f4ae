// RenderTexture: a pixel target that cameras draw into and that textures read back from.
#pragma once

#include "engine/core/Object.h"
#include "engine/image/Asset.h"
#include "engine/image/Texture2D.h"

namespace engine {

/// The pixels live in memory (the null renderer clears them to the camera's background); a drawing
/// backend fills them instead. Texture2D::ReadPixels copies from the active one.
class RenderTexture : public Asset {
public:
    RenderTexture(int width, int height, int depth = 24, TextureFormat format = TextureFormat::RGBA32);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    int Depth() const { return depth_; }
    Texture2D& Pixels() { return pixels_; }
    const Texture2D& Pixels() const { return pixels_; }
    void Clear(Color color) { pixels_.Fill(color); }
    /// Frees the pixels; the texture reads as 0 x 0 from then on.
    void Release();

    /// The target ReadPixels reads from; empty by default and once the texture is gone.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

private:
    Texture2D pixels_;
    int depth_;
};

} // namespace engine
