// GlRenderer: draws the world's cameras and canvases with OpenGL 3.3 core into the current framebuffer.
#pragma once

#include "engine/gl/Batcher.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/render/NullRenderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class RenderTexture;
class SpriteMask;
class Texture2D;
class World;
} // namespace engine

namespace engine::gl {

class Framebuffer;

/// Needs a current OpenGL 3.3 core context for its whole life. Textures are uploaded premultiplied by
/// their alpha and blended as such; read-backs give straight alpha again. A frame draws the enabled
/// cameras of the world in increasing depth, then the screen-overlay canvases.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders could not be made (logged); nothing is drawn then.
    bool Ok() const { return program_ != 0; }

    /// One frame into framebuffer `fbo` (0: the window) of width x height pixels.
    void Render(const World& world, int width, int height, unsigned fbo = 0);
    /// Draws one camera into the render texture (at the texture's size) and reads its pixels back into
    /// the texture's memory, as a render-once.
    void RenderCamera(const World& world, Camera& camera, RenderTexture& target);
    /// Reads a block of the framebuffer last drawn by Render into a new RGBA texture (rows bottom up).
    std::shared_ptr<Texture2D> ReadPixels(int x, int y, int width, int height);
    /// A readable copy of a texture: its memory when readable, else its uploaded pixels read back.
    /// Null (logged) when neither exists.
    std::shared_ptr<Texture2D> ReadableCopy(const std::shared_ptr<Texture2D>& texture);

    /// The passes of the last frame (cameras in order, the overlay last), for inspection.
    const std::vector<PassGeometry>& LastPasses() const { return passes_; }
    std::size_t LastPassCount() const { return passCount_; }
    /// Texture uploads so far (whole or partial), to see that steady frames upload nothing.
    std::uint64_t UploadCount() const { return uploads_; }

private:
    struct GpuTexture;
    unsigned TextureFor(const std::shared_ptr<Texture2D>& texture);
    void Upload(Texture2D& texture, GpuTexture& gpu, bool whole);
    void UploadAtlas();
    void DrawPass(const PassGeometry& pass, const float* viewProjection);
    /// Binds the registered shader's program, made on first use; false when it cannot be made (logged once).
    bool UseShader(int shader, const float* viewProjection);
    void CollectMasks(const World& world);
    void Sweep();
    PassGeometry& NextPass();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0, atlasTexture_ = 0;
    std::unique_ptr<Framebuffer> rtTarget_;
    int uViewProj_ = -1, uTexture_ = -1, uMode_ = -1, uCutoff_ = -1;
    std::size_t vboBytes_ = 0, eboBytes_ = 0;
    // Batches with a registered shader read their own vertex stream.
    unsigned richVao_ = 0, richVbo_ = 0;
    std::size_t richVboBytes_ = 0;
    struct Program {
        unsigned id = 0;
        bool tried = false;
        int uViewProj = -1, uTexture = -1;
    };
    std::vector<Program> programs_;

    std::vector<DrawCall> calls_;
    std::vector<SpriteMask*> masks_;
    std::vector<Camera*> cameras_;
    std::vector<PassGeometry> passes_;
    std::size_t passCount_ = 0;
    Batcher batcher_;
    GlyphAtlas atlas_;
    std::unordered_map<const Texture2D*, std::unique_ptr<GpuTexture>> textures_;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t uploads_ = 0, frames_ = 0;
};

} // namespace engine::gl
