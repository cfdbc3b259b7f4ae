// Graphic: the base of UI elements a canvas draws: a colour, a mesh built on demand over its rect, pointer
// hit tests.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class RectTransform;
class World;

/// A component that can refuse a pointer hit at a screen point. Filters on a graphic's object and its
/// parents (up to its raycaster) are all asked.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

/// The world point under a screen point for the canvas above the object: the screen pixel itself for a
/// screen overlay (and without a canvas), the point at the plane distance for a canvas before a camera.
Vector3 ScreenToCanvasWorld(const SceneObject* object, Vector2 screenPoint);
/// Whether the screen point falls inside the rect, edges included.
bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

/// The further channels a graphic may give its vertices, for materials whose shader reads them.
struct UIVertexChannels {
    Vector2 uv1, uv2, uv3;
    Vector3 normal;
    Vector4 tangent;
};

/// Vertices and triangles of one graphic, in its rect's local space.
class VertexHelper {
public:
    void Clear();
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    void AddVert(Vector3 position, Color color, Vector2 uv) {
        vertices_.push_back({position, color, uv});
        if (!channels_.empty()) channels_.emplace_back();
    }
    /// A vertex with the further channels; vertices added without them read zeros there.
    void AddVert(const UIVertex& vertex, const UIVertexChannels& channels);
    void AddTriangle(int a, int b, int c);
    /// Two triangles over a rectangle: positions and uvs from the lower-left corner, anticlockwise.
    void AddRect(const Rect& positions, const Rect& uvs, Color color);
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    /// Empty unless some vertex was given further channels; then one entry a vertex.
    const std::vector<UIVertexChannels>& Channels() const { return channels_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<UIVertexChannels> channels_;
    std::vector<int> indices_;
};

/// Drawn only below an enabled canvas, in hierarchy order within it (see NullRenderer).
class Graphic : public Behaviour, public IRaycastFilter {
public:
    ~Graphic() override;

    /// Whether there is anything to draw (a text with characters, an image with a sprite).
    virtual bool HasContent() const { return true; }

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    /// A tint on top of the colour, set by the controls for their states.
    Color Tint() const { return tint_; }
    void SetTint(Color tint);
    Color DisplayedColor() const { return color_ * tint_; }

    /// Whether the pointer can hit this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Made when the graphic is added if the object has none yet.
    RectTransform* GetRectTransform() const;
    /// The screen point in the rect's local space.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    /// Inside the rect, edges included.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The same for a point already in world space (see ScreenToCanvasWorld).
    bool ContainsWorldPoint(Vector3 worldPoint) const;
    /// The custom hit filter; subclasses override it (every point passes by default).
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    /// The material drawn with; null is the default UI look (texture times vertex colour).
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    /// The mesh, rebuilt when marked dirty or when the rect or colours changed.
    const VertexHelper& GetMesh() const;
    void SetVerticesDirty() { meshDirty_ = true; }
    /// Bumped each time the mesh is rebuilt, for a drawing backend.
    std::uint64_t MeshVersion() const { return meshVersion_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The enabled graphics, in enabling order.
    static const std::vector<Graphic*>& EnabledGraphics();

protected:
    /// Builds the mesh; the default is one quad over the rect in the displayed colour.
    virtual void OnPopulateMesh(VertexHelper& vh) const;
    /// The rect in local space.
    Rect LocalRect() const;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    mutable bool meshDirty_ = true;
    mutable Rect meshRect_;
    mutable VertexHelper mesh_;
    mutable std::uint64_t meshVersion_ = 0;
};

} // namespace engine
