/*
 * Turns an ordered list of draw calls into the vertices, indices and batches of one pass. Build
 * drives it: sprite masks come first, then, under a perspective camera, meshes followed by the
 * other renderers from far to near, then the remaining calls in list order with UI masks as nested
 * stencil steps. For each shape Begin opens or extends the last batch, and a geometry function
 * then appends to the pass and raises that batch's index count. depth_, uiMasks_ and uiCanvas_
 * carry state from call to call, so the steps cannot be reordered freely.
 */
#include "engine/gl/Batcher.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/Polyline.h"
#include "engine/gl/Shaders.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteMeshInstance.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h" // Canvas holds a Ref to it
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SvgImage.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Alpha is clamped before it scales the colour, so a value above 1 cannot brighten it. For example
// (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
Color32 Premultiplied(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return Color32(Color(c.r * a, c.g * a, c.b * a, a));
}

// The matrix is applied here, so vertices carry their final place and objects with different
// transforms can share a batch.
Vertex MakeVertex(const Matrix4x4& m, Vector3 p, Vector2 uv, Color c) {
    const Vector3 w = m.MultiplyPoint3x4(p);
    const Color32 pm = Premultiplied(c);
    return {w.x, w.y, w.z, uv.x, uv.y, pm.r, pm.g, pm.b, pm.a};
}

// Masking the layer with 31 keeps the shift within 32 bits; layer 33 would test bit 1.
bool InCullingMask(const Camera& camera, const SceneObject& object) {
    return (camera.CullingMask() & (1 << (object.Layer() & 31))) != 0;
}

// The object counts as its own ancestor; a null object gives false.
bool IsAncestorOrSelf(const SceneObject* maybe, const SceneObject* object) {
    for (; object; object = object->Parent())
        if (object == maybe) return true;
    return false;
}

} // namespace

// Clearing a vector keeps its capacity, so a pass that is built again reuses its memory.
void PassGeometry::Clear() {
    vertices.clear();
    richVertices.clear();
    indices.clear();
    batches.clear();
    items.clear();
}

// Must agree with GraphicRaycaster::ScreenOverlay, or a canvas would be drawn in one order and hit
// in another.
bool DrawsAsOverlay(const Canvas& c) {
    return c.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
           (c.RenderMode() == CanvasRenderMode::ScreenSpaceCamera && !c.WorldCamera());
}

// Call this just before appending the geometry: a new batch starts at the current end of the
// indices, and the geometry functions add their count to the last batch. Back faces are culled
// only while depth is written.
void Batcher::Begin(PassGeometry& out, Component* item, Shade shade, Stencil stencil, int uiDepth,
                    const std::shared_ptr<Texture2D>& texture, bool colorWrite, float cutoff, int shader) {
    const auto first = static_cast<std::uint32_t>(out.indices.size());
    // UI mask steps stay their own batches: each changes the stencil the next one reads.
    const bool cull = depth_ == DepthUse::TestWrite;
    // Only the last batch is a candidate, which keeps the drawing order: textures A, B, A make
    // three batches, not two.
    const bool joins = !out.batches.empty() && stencil != Stencil::UiPush && stencil != Stencil::UiPop && [&] {
        const Batch& b = out.batches.back();
        return b.shade == shade && b.stencil == stencil && b.uiDepth == uiDepth && b.texture == texture &&
               b.colorWrite == colorWrite && b.cutoff == cutoff && b.depth == depth_ && b.cullBack == cull && b.shader == shader;
    }();
    if (!joins) {
        Batch b;
        b.shade = shade;
        b.stencil = stencil;
        b.uiDepth = uiDepth;
        b.colorWrite = colorWrite;
        b.cutoff = cutoff;
        b.depth = depth_;
        b.cullBack = cull;
        b.shader = shader;
        b.texture = texture;
        b.firstIndex = first;
        b.firstItem = static_cast<std::uint32_t>(out.items.size());
        out.batches.push_back(std::move(b));
    }
    // Recorded whether or not the batch is new, so three sprites joined in one batch leave an
    // itemCount of 3 and stand together from firstItem on.
    out.items.push_back(item);
    ++out.batches.back().itemCount;
}

namespace {

// Appends a quad (corners anticlockwise from the bottom left) to the last batch.
void Quad(PassGeometry& out, const Matrix4x4& m, const Vector3 (&p)[4], const Vector2 (&uv)[4], Color c) {
    // Read before the corners go in, because indices count from the start of the pass: with 8
    // vertices present the triangles are 8 9 10 and 8 10 11.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (int k = 0; k < 4; ++k) out.vertices.push_back(MakeVertex(m, p[k], uv[k], c));
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    out.batches.back().indexCount += 6;
}

// The sprite's corners (anticlockwise from the bottom left) in its own units times `scale`, the pivot at the
// origin, and their texture coordinates.
void SpriteCorners(const Sprite& sprite, bool flipX, bool flipY, float scale, Vector3 (&p)[4], Vector2 (&t)[4]) {
    const Rect r = sprite.GetRect();
    const Vector2 pivot = sprite.Pivot();
    // The rect and the pivot are both in pixels. A 100 by 50 sprite at 100 pixels per unit with
    // pivot (50, 25) spans -0.5 to 0.5 across and -0.25 to 0.25 up.
    const float unit = scale / sprite.PixelsPerUnit();
    float x0 = -pivot.x * unit, x1 = (r.width - pivot.x) * unit;
    float y0 = -pivot.y * unit, y1 = (r.height - pivot.y) * unit;
    // Mirrors about the pivot, not the centre: a sprite spanning 0 to 1 then spans 0 to -1. One
    // flip alone reverses the winding, so these quads rely on being drawn without back-face
    // culling.
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Rect uv = sprite.UvRect();
    p[0] = {x0, y0, 0}, p[1] = {x1, y0, 0}, p[2] = {x1, y1, 0}, p[3] = {x0, y1, 0};
    t[0] = {uv.x, uv.y}, t[1] = {uv.x + uv.width, uv.y}, t[2] = {uv.x + uv.width, uv.y + uv.height}, t[3] = {uv.x, uv.y + uv.height};
}

void SpriteQuad(PassGeometry& out, const Matrix4x4& m, const Sprite& sprite, bool flipX, bool flipY, Color c) {
    Vector3 p[4];
    Vector2 t[4];
    SpriteCorners(sprite, flipX, flipY, 1, p, t);
    Quad(out, m, p, t, c);
}

// A quad of the sprite per particle, its larger side the particle's size: the corners are carried through m
// once for the system, then each particle adds its own centre and scale.
void ParticleQuads(PassGeometry& out, const Matrix4x4& m, const Sprite& sprite, std::span<const ParticleSystem::Particle> particles,
                   Color material) {
    const Rect r = sprite.GetRect();
    const float side = std::max(r.width, r.height);
    // The side is a divisor below; an empty rect leaves the batch without indices from this
    // system.
    if (side <= 0) return;
    Vector3 p[4];
    Vector2 t[4];
    // This scale cancels the pixels per unit, making the larger side 1: a 64 by 32 sprite becomes
    // 1 by 0.5, ready to be multiplied by a particle's size.
    SpriteCorners(sprite, false, false, sprite.PixelsPerUnit() / side, p, t);
    // Directions only, without the translation, which each centre brings in below; using the point
    // transform here would add it twice.
    for (Vector3& corner : p) corner = m.MultiplyVector(corner);
    for (const ParticleSystem::Particle& particle : particles) {
        const Vector3 centre = m.MultiplyPoint3x4({particle.position.x, particle.position.y, 0});
        const Color32 c = Premultiplied(particle.color * material);
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (int k = 0; k < 4; ++k) {
            const Vector3 w = centre + p[k] * particle.size;
            out.vertices.push_back({w.x, w.y, w.z, t[k].x, t[k].y, c.r, c.g, c.b, c.a});
        }
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.batches.back().indexCount += static_cast<std::uint32_t>(6 * particles.size());
}

// Text layout quads with the atlas's glyph boxes; layout units scaled by `scale`.
void TextQuads(PassGeometry& out, const Matrix4x4& m, const TextLayout& layout, const Font& font, float scale,
               Color tint, GlyphAtlas& atlas) {
    for (const TextCharacter& ch : layout.characters) {
        // A negative quad marks a character without one, and it must be skipped before the index
        // is used below.
        if (ch.quad < 0) continue;
        const AtlasGlyph& g = atlas.Get(font, layout.fontSizeUsed, ch.codePoint);
        if (!g.drawn) continue;
        // The glyph box is placed from the cursor, with top measured upwards: cursor y 10, top 8
        // and height 11 give a box from 18 down to 7 before scaling.
        const float x0 = (ch.cursor.x + g.left) * scale, x1 = x0 + g.width * scale;
        const float y1 = (ch.cursor.y + g.top) * scale, y0 = y1 - g.height * scale;
        // Four vertices belong to a quad and the first gives the colour for the whole glyph, so
        // quad 3 reads vertex 12.
        const Color c = layout.vertices[static_cast<std::size_t>(ch.quad) * 4].color * tint;
        const Vector3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        // Atlas rows run top down.
        const Rect& uv = g.uv;
        const Vector2 t[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
        Quad(out, m, p, t, c);
    }
}

void PolylineGeometry(PassGeometry& out, const PolylineRenderer& line) {
    // Scratch kept for each thread, so later lines reuse the capacity; it has to be emptied on
    // each call.
    thread_local std::vector<PolylineVertex> verts;
    thread_local std::vector<std::uint32_t> idx;
    verts.clear();
    idx.clear();
    // The functions capture one pointer each, which std::function keeps without allocating.
    struct Source {
        const PolylineRenderer* line;
        Color material;
    } source{&line, line.SharedMaterial() ? line.SharedMaterial()->GetColor() : Color::White()};
    PolylineStyle style;
    // The callbacks refer to source on this stack frame, so the style must not be used after this
    // function returns.
    style.widthAt = [&source](float t) { return source.line->WidthAt(t); };
    style.colorAt = [&source](float t) { return source.line->ColorAt(t) * source.material; };
    style.loop = line.Loop();
    style.capVertices = line.NumCapVertices();
    style.cornerVertices = line.NumCornerVertices();
    TessellatePolyline(line.Positions(), style, verts, idx);
    // World-space points are already in place; applying the object's matrix to them would move the
    // line twice.
    const Matrix4x4 m = line.UseWorldSpace() ? Matrix4x4::Identity() : line.Owner()->GetTransform()->LocalToWorldMatrix();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // A single texture coordinate for all vertices: the line takes one sample from the middle of
    // its texture, and the shape and colours come from the vertices.
    for (const PolylineVertex& v : verts) out.vertices.push_back(MakeVertex(m, v.position, {0.5f, 0.5f}, v.color));
    for (std::uint32_t i : idx) out.indices.push_back(base + i);
    out.batches.back().indexCount += static_cast<std::uint32_t>(idx.size());
}

// Missing texture coordinates become zero and missing colours white. When present, both arrays
// need an entry for each vertex, as they are read by the vertex index.
void MeshGeometry(PassGeometry& out, const Mesh& mesh, const Matrix4x4& m, Color material) {
    const auto& vs = mesh.Vertices();
    const auto& cs = mesh.Colors();
    const auto& uvs = mesh.Uv(0);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < vs.size(); ++i)
        out.vertices.push_back(MakeVertex(m, vs[i], uvs.empty() ? Vector2{0, 0} : uvs[i],
                                          (cs.empty() ? Color::White() : cs[i]) * material));
    for (int i : mesh.Triangles()) out.indices.push_back(base + static_cast<std::uint32_t>(i));
    out.batches.back().indexCount += static_cast<std::uint32_t>(mesh.Triangles().size());
}

void GraphicMesh(PassGeometry& out, const VertexHelper& vh, const Matrix4x4& m, float alpha) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const UIVertex& v : vh.Vertices()) {
        Color c = v.color;
        // Applied before MakeVertex premultiplies, so a group's fade scales red, green and blue
        // along with alpha.
        c.a *= alpha;
        out.vertices.push_back(MakeVertex(m, v.position, v.uv, c));
    }
    for (int i : vh.Indices()) out.indices.push_back(base + static_cast<std::uint32_t>(i));
    out.batches.back().indexCount += static_cast<std::uint32_t>(vh.Indices().size());
}

void RichGraphicMesh(PassGeometry& out, const VertexHelper& vh, const Matrix4x4& m, float alpha) {
    // These indices count within richVertices, not vertices. The two kinds cannot mix in one batch
    // because Begin compares the shader, and the shader picks the array.
    const auto base = static_cast<std::uint32_t>(out.richVertices.size());
    const auto& channels = vh.Channels();
    const UIVertexChannels none{};
    for (std::size_t i = 0; i < vh.Vertices().size(); ++i) {
        const UIVertex& v = vh.Vertices()[i];
        const UIVertexChannels& ch = channels.empty() ? none : channels[i];
        Color c = v.color;
        c.a *= alpha;
        // The placed position is flattened to z 0 in the graphic's plane, while the untouched
        // local position, z included, travels as the last attribute.
        const Vertex plain = MakeVertex(m, {v.position.x, v.position.y, 0}, v.uv, c);
        out.richVertices.push_back({plain.x, plain.y, plain.z, plain.u, plain.v, plain.r, plain.g, plain.b, plain.a,
                                    {ch.uv1.x, ch.uv1.y}, {ch.uv2.x, ch.uv2.y}, {ch.uv3.x, ch.uv3.y},
                                    {ch.normal.x, ch.normal.y, ch.normal.z},
                                    {ch.tangent.x, ch.tangent.y, ch.tangent.z, ch.tangent.w},
                                    {v.position.x, v.position.y, v.position.z}});
    }
    for (int i : vh.Indices()) out.indices.push_back(base + static_cast<std::uint32_t>(i));
    out.batches.back().indexCount += static_cast<std::uint32_t>(vh.Indices().size());
}

// A null camera stands for the overlay pass, which takes overlay canvases and nothing else; a pass
// with a camera leaves those out.
bool IncludedIn(const DrawCall& call, const Camera* camera) {
    const SceneObject& object = *call.component->Owner();
    if (call.canvas) {
        // The root canvas decides for nested ones, so a whole canvas tree lands in the same pass.
        Canvas& root = *call.canvas->RootCanvas();
        if (DrawsAsOverlay(root)) return camera == nullptr;
        if (!camera) return false;
        // A camera canvas is tied to its camera and skips the culling mask; a world canvas falls
        // through to the layer test.
        if (root.RenderMode() == CanvasRenderMode::ScreenSpaceCamera) return root.WorldCamera() == camera;
        return InCullingMask(*camera, object);
    }
    return camera && InCullingMask(*camera, object);
}

} // namespace

std::shared_ptr<Texture2D> Batcher::GraphicTexture(const Graphic& g) {
    if (auto* image = dynamic_cast<const Image*>(&g)) return image->GetSprite() ? image->GetSprite()->Texture() : nullptr;
    if (auto* raw = dynamic_cast<const RawImage*>(&g)) return raw->Texture();
    if (auto* svg = dynamic_cast<const SvgImage*>(&g); svg && svg->GetSprite()) {
        const Rect r = svg->GetRectTransform()->GetRect();
        const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
        // Drops rasters whose sprite is gone, so the cache does not outgrow the living sprites and
        // the lookup below compares only live ones.
        std::erase_if(rasters_, [](const Raster& x) { return x.sprite.expired(); });
        // Matches the sprite and the rounded size: a rect of 99.6 by 40.2 uses the 100 by 40
        // raster. Another size gets its own entry, and the old one stays while the sprite lives.
        for (const Raster& x : rasters_)
            if (x.sprite.lock() == svg->GetSprite() && x.width == w && x.height == h) return x.texture;
        auto texture = svg->RasterizeForRect();
        // A failed raster is not stored, so the next build tries again.
        if (texture) rasters_.push_back({svg->GetSprite(), w, h, texture});
        return texture;
    }
    return nullptr;
}

// Picks the geometry by the renderer's type. Sprites, fonts and sprite meshes are used directly,
// so a call must reach this point only with them set; a mesh filter is looked up and tested here.
void Batcher::DrawRenderer(PassGeometry& out, const DrawCall& call, GlyphAtlas& atlas) {
    const SceneObject& object = *call.component->Owner();
    const Matrix4x4& m = object.GetTransform()->LocalToWorldMatrix();
    Renderer* r = call.renderer;
    // White is neutral in the products below, so a renderer without a material keeps its own
    // colour.
    const Color material = r->SharedMaterial() ? r->SharedMaterial()->GetColor() : Color::White();
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
        const Stencil s = sprite->MaskInteraction() == SpriteMaskInteraction::VisibleInsideMask    ? Stencil::InsideSpriteMask
                          : sprite->MaskInteraction() == SpriteMaskInteraction::VisibleOutsideMask ? Stencil::OutsideSpriteMask
                                                                                                    : Stencil::None;
        Begin(out, r, Shade::Texture, s, 0, sprite->GetSprite()->Texture());
        SpriteQuad(out, m, *sprite->GetSprite(), sprite->FlipX(), sprite->FlipY(), sprite->GetColor() * material);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(r)) {
        Begin(out, r, Shade::Texture, Stencil::None, 0, particles->GetSprite()->Texture());
        ParticleQuads(out, m, *particles->GetSprite(), particles->Particles(), material);
    } else if (auto* line = dynamic_cast<PolylineRenderer*>(r)) {
        Begin(out, r, Shade::Texture, Stencil::None, 0, r->SharedMaterial() ? r->SharedMaterial()->MainTexture() : nullptr);
        PolylineGeometry(out, *line);
    } else if (auto* textMesh = dynamic_cast<TextMesh*>(r)) {
        Begin(out, r, Shade::Coverage, Stencil::None, 0, nullptr);
        TextQuads(out, m, textMesh->Layout(), *textMesh->GetFont(), textMesh->Scale(), material, atlas);
    } else if (auto* spriteMesh = dynamic_cast<SpriteMeshInstance*>(r)) {
        Begin(out, r, Shade::Texture, Stencil::None, 0, r->SharedMaterial() ? r->SharedMaterial()->MainTexture() : nullptr);
        MeshGeometry(out, *spriteMesh->GetMesh(), m, spriteMesh->GetColor() * material);
    } else if (dynamic_cast<MeshRenderer*>(r)) {
        auto* filter = object.GetComponent<MeshFilter>();
        // Leaves before Begin, so an object without a mesh adds neither an item nor an empty
        // batch.
        if (!filter || !filter->SharedMesh()) return;
        Begin(out, r, Shade::Texture, Stencil::None, 0, r->SharedMaterial() ? r->SharedMaterial()->MainTexture() : nullptr);
        MeshGeometry(out, *filter->SharedMesh(), m, material);
    }
}

// Returns -1 for a missing material, the default shader and an unknown name alike, which sends all
// three down the plain vertex path.
int Batcher::ShaderOf(const Graphic& g) {
    const Material* material = g.GetMaterial().get();
    if (!material || IsDefaultShader(material->Shader())) return -1;
    const int index = FindShader(material->Shader());
    // Each unknown name is remembered, so it is logged once and not again on every build.
    if (index < 0 && std::find(unknownShaders_.begin(), unknownShaders_.end(), material->Shader()) == unknownShaders_.end()) {
        unknownShaders_.push_back(material->Shader());
        Debug::LogWarning("GlRenderer: no shader \"" + material->Shader() + "\"; drawn with the default one");
    }
    return index;
}

void Batcher::AddGraphic(PassGeometry& out, const Graphic& g, Stencil stencil, int uiDepth, bool colorWrite, float alpha) {
    const int shader = ShaderOf(g);
    // The shader goes into the batch and also selects the vertex array below; both must use the
    // same value, or the indices would point into the wrong array.
    Begin(out, const_cast<Graphic*>(&g), Shade::Texture, stencil, uiDepth, GraphicTexture(g), colorWrite, 0, shader);
    const Matrix4x4& m = g.Owner()->GetTransform()->LocalToWorldMatrix();
    if (shader >= 0) RichGraphicMesh(out, g.GetMesh(), m, alpha);
    else GraphicMesh(out, g.GetMesh(), m, alpha);
}

void Batcher::Build(std::span<const DrawCall> calls, const Camera* camera, std::span<SpriteMask* const> masks,
                    GlyphAtlas& atlas, PassGeometry& out) {
    out.Clear();
    out_ = &out;
    depth_ = DepthUse::Off;
    if (camera) {
        // Masks go before the renderers because masked sprites test the stencil they leave. Colour
        // writes are off, and the cutoff goes with the batch. The overlay pass has none.
        for (SpriteMask* mask : masks) {
            if (!mask->IsVisible() || !InCullingMask(*camera, *mask->Owner())) continue;
            Begin(out, mask, Shade::MaskWrite, Stencil::None, 0, mask->GetSprite()->Texture(), false, mask->AlphaCutoff());
            SpriteQuad(out, mask->Owner()->GetTransform()->LocalToWorldMatrix(), *mask->GetSprite(), false, false,
                       Color::White());
        }
    }
    const bool perspective = camera && !camera->Orthographic();
    if (perspective) {
        // Meshes are drawn first and write depth, so what follows can be hidden behind them; their
        // order among themselves stays that of the calls.
        depth_ = DepthUse::TestWrite;
        for (const DrawCall& call : calls)
            if (call.renderer && dynamic_cast<MeshRenderer*>(call.renderer) && IncludedIn(call, camera)) DrawRenderer(out, call, atlas);
        const Vector3 eye = camera->Owner()->GetTransform()->Position();
        // Squared distances order the same way as true ones and save the root: 25 is drawn before
        // 9. The stable sort below leaves equal distances in call order.
        far_.clear();
        for (std::uint32_t i = 0; i < calls.size(); ++i)
            if (calls[i].renderer && !dynamic_cast<MeshRenderer*>(calls[i].renderer) && IncludedIn(calls[i], camera))
                far_.push_back({(calls[i].component->Owner()->GetTransform()->Position() - eye).SqrMagnitude(), i});
        std::stable_sort(far_.begin(), far_.end(), [](const Far& a, const Far& b) { return a.distance > b.distance; });
        // These test depth without writing it, so meshes hide them but they do not cut holes in
        // each other; the far-to-near order does the blending.
        depth_ = DepthUse::Test;
        for (const Far& f : far_) DrawRenderer(out, calls[f.call], atlas);
    }
    // From here on the order of the calls alone decides what lies on top.
    depth_ = DepthUse::Off;
    uiMasks_.clear();
    uiCanvas_ = nullptr;
    // Closes open masks from the innermost outwards until one is an ancestor of the given object;
    // null closes them all. With A and B nested and the next graphic under A only, B is popped and
    // A stays.
    auto popMasks = [&](const SceneObject* keepAncestorsOf) {
        while (!uiMasks_.empty() && !(keepAncestorsOf && IsAncestorOrSelf(uiMasks_.back(), keepAncestorsOf))) {
            const SceneObject* maskObject = uiMasks_.back();
            // Draws the mask's graphic again to undo its push over the same shape. The count still
            // includes this mask, so one pushed at depth 1 is popped at 2; removing it from the
            // list first would give the wrong depth.
            AddGraphic(out, *maskObject->GetComponent<Graphic>(), Stencil::UiPop, static_cast<int>(uiMasks_.size()), false, 1);
            uiMasks_.pop_back();
        }
    };

    for (const DrawCall& call : calls) {
        // Under a perspective camera the renderers were drawn above, so only graphics remain.
        if (!IncludedIn(call, camera) || (perspective && call.renderer)) continue;
        const SceneObject& object = *call.component->Owner();
        const Matrix4x4& m = object.GetTransform()->LocalToWorldMatrix();
        if (call.graphic) {
            // Masks do not reach across canvases, so a change of canvas closes them all, even if
            // the new one lies beneath a masked object.
            if (call.canvas != uiCanvas_) popMasks(nullptr);
            uiCanvas_ = call.canvas;
            popMasks(&object);
            const float alpha = CanvasGroup::GroupAlpha(&object);
            // Counted after the pops, so it covers just the masks around this graphic: 0 draws
            // without a stencil test, 2 means two nested masks.
            const int depth = static_cast<int>(uiMasks_.size());
            const Stencil test = depth > 0 ? Stencil::UiTest : Stencil::None;
            auto* mask = object.GetComponent<Mask>();
            if (auto* text = dynamic_cast<Text*>(call.graphic)) {
                Begin(out, text, Shade::Coverage, test, depth, nullptr);
                const Color tint = text->Tint().WithAlpha(text->Tint().a * alpha);
                TextQuads(out, m, text->Layout(), *text->GetFont(), 1, tint, atlas);
            } else if (mask && mask->IsActiveAndEnabled()) {
                // Pushed at the depth of its surroundings, before it joins the list. A hidden mask
                // graphic only turns colour writes off; the shape still goes into the stencil to
                // clip what comes below it.
                AddGraphic(out, *call.graphic, Stencil::UiPush, depth, mask->ShowMaskGraphic(), alpha);
                uiMasks_.push_back(&object);
            } else {
                AddGraphic(out, *call.graphic, test, depth, true, alpha);
            }
            continue;
        }
        // A renderer between graphics ends the masking, and forgetting the canvas makes the next
        // graphic start afresh.
        popMasks(nullptr);
        uiCanvas_ = nullptr;
        if (!perspective) DrawRenderer(out, call, atlas);
    }
    // Masks still open after the last call are closed here, so each push has its matching pop
    // within the pass.
    popMasks(nullptr);
}

} // namespace engine::gl
