// Batcher: turns the draw order into vertex data and batches (same shader, texture and stencil use).
#pragma once

#include "engine/image/Texture2D.h"
#include "engine/render/NullRenderer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Graphic;
class SpriteMask;
class VectorSprite;
} // namespace engine

namespace engine::gl {

class GlyphAtlas;

/// Colours are premultiplied by their alpha.
struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

/// The vertex of batches drawn with a registered shader (see Shaders.h): the plain vertex's fields, the
/// UI graphic's further channels and its local position, whose z is a channel for the shader and is not
/// used to place the vertex.
struct RichVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
    float uv1[2], uv2[2], uv3[2];
    float normal[3];
    float tangent[4];
    float local[3];
};

enum class Shade : std::uint8_t {
    Texture,   // texel times colour
    Coverage,  // glyph atlas coverage times colour
    MaskWrite, // writes the sprite-mask stencil bit where the texel's alpha is above the cutoff
};

enum class Stencil : std::uint8_t {
    None,
    InsideSpriteMask,
    OutsideSpriteMask,
    UiPush, // enters a UI mask: draws (when shown) and raises the level inside it
    UiPop,  // leaves it: lowers the level again, draws nothing
    UiTest, // drawn only where the level equals uiDepth
};

/// Perspective cameras only: opaque meshes test and write depth, what follows them only tests it.
enum class DepthUse : std::uint8_t { Off, TestWrite, Test };

struct Batch {
    Shade shade = Shade::Texture;
    DepthUse depth = DepthUse::Off;
    bool cullBack = false;
    Stencil stencil = Stencil::None;
    int uiDepth = 0;
    bool colorWrite = true;
    float cutoff = 0;
    /// A registered shader's index (its vertices are PassGeometry::richVertices); -1 the default.
    int shader = -1;
    std::shared_ptr<Texture2D> texture; // null: plain white (Texture) or the glyph atlas (Coverage)
    std::uint32_t firstIndex = 0, indexCount = 0;
    /// The components drawn by this batch: items[firstItem .. firstItem + itemCount).
    std::uint32_t firstItem = 0, itemCount = 0;
};

/// One pass's geometry; kept between frames so steady frames do not allocate.
struct PassGeometry {
    std::vector<Vertex> vertices;
    std::vector<RichVertex> richVertices;
    /// Into vertices, or into richVertices for a batch with a shader.
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    std::vector<Component*> items;
    void Clear();
};

/// Screen-overlay canvases (and camera-mode ones without a camera) are drawn after every camera.
bool DrawsAsOverlay(const Canvas& rootCanvas);

class Batcher {
public:
    /// The part of `calls` one camera draws (camera null: the overlay pass), sprite masks first. A
    /// perspective camera draws its mesh renderers first (depth written, back faces culled), then its
    /// other renderers back to front by distance from the camera (depth tested), then its canvases as
    /// an orthographic one does.
    void Build(std::span<const DrawCall> calls, const Camera* camera, std::span<SpriteMask* const> masks,
               GlyphAtlas& atlas, PassGeometry& out);

private:
    /// The texture a UI graphic shows; vector images are rasterised at their rect's size once and kept
    /// while the sprite and the size stay.
    std::shared_ptr<Texture2D> GraphicTexture(const Graphic& graphic);
    struct Raster {
        std::weak_ptr<VectorSprite> sprite;
        int width = 0, height = 0;
        std::shared_ptr<Texture2D> texture;
    };
    std::vector<Raster> rasters_;
    void Begin(PassGeometry& out, Component* item, Shade shade, Stencil stencil, int uiDepth,
               const std::shared_ptr<Texture2D>& texture, bool colorWrite = true, float cutoff = 0, int shader = -1);
    /// The registered shader a graphic's material names (-1: the default; an unknown name is logged once).
    int ShaderOf(const Graphic& graphic);
    /// Begins the graphic's batch and appends its mesh to the stream its shader reads.
    void AddGraphic(PassGeometry& out, const Graphic& graphic, Stencil stencil, int uiDepth, bool colorWrite, float alpha);
    std::vector<std::string> unknownShaders_;
    void DrawRenderer(PassGeometry& out, const DrawCall& call, GlyphAtlas& atlas);
    PassGeometry* out_ = nullptr;
    // The depth use of the renderers being drawn, and the perspective pass's back-to-front order.
    DepthUse depth_ = DepthUse::Off;
    struct Far {
        float distance;
        std::uint32_t call;
    };
    std::vector<Far> far_;
    std::vector<const SceneObject*> uiMasks_;
    const Canvas* uiCanvas_ = nullptr;
};

} // namespace engine::gl
