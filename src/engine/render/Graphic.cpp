/*
 * Builds the vertex data of UI elements on demand, keeps the list of enabled elements and answers
 * pointer hit tests. Setters that affect drawing just mark the mesh dirty; the work happens in
 * GetMesh, which calls the virtual OnPopulateMesh and then raises the version. MeshVersion
 * therefore shows a change only after GetMesh has run. Hit tests take a screen point to the
 * canvas's world space, then into the rect's own space.
 */
#include "engine/render/Graphic.h"

#include "engine/camera/Camera.h"
#include "engine/events/EnabledList.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h" // Canvas.h holds a handle to it

namespace engine {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
    channels_.clear();
}

void VertexHelper::AddVert(const UIVertex& vertex, const UIVertexChannels& channels) {
    // Pads for earlier vertices added without channels, so both lists share one index. After three
    // plain vertices channels_ grows from 0 to 3 blank entries, and this vertex gets entry 3.
    channels_.resize(vertices_.size());
    vertices_.push_back(vertex);
    channels_.push_back(channels);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void VertexHelper::AddRect(const Rect& p, const Rect& uv, Color color) {
    // Taken before adding, so the indices fit a helper that already has content: with 4 vertices
    // present the corners become 4 to 7 and the triangles 4, 5, 6 and 6, 7, 4.
    const int base = VertexCount();
    AddVert({p.XMin(), p.YMin()}, color, {uv.XMin(), uv.YMin()});
    AddVert({p.XMin(), p.YMax()}, color, {uv.XMin(), uv.YMax()});
    AddVert({p.XMax(), p.YMax()}, color, {uv.XMax(), uv.YMax()});
    AddVert({p.XMax(), p.YMin()}, color, {uv.XMax(), uv.YMin()});
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

// Covers destruction without a preceding OnDisable, which would leave a dangling pointer in the
// shared list.
Graphic::~Graphic() {
    EnabledList<Graphic>::Remove(this);
}

const std::vector<Graphic*>& Graphic::EnabledGraphics() {
    return EnabledList<Graphic>::Items();
}

void Graphic::Awake() {
    if (!Owner()->GetTransform()->AsRect()) Owner()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    EnabledList<Graphic>::Add(this);
}

void Graphic::OnDisable() {
    EnabledList<Graphic>::Remove(this);
}

void Graphic::SetColor(Color color) {
    color_ = color;
    // The colour is written into the vertices, so a new one needs a rebuild.
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // The default mesh does not depend on the material, but the rebuild raises MeshVersion, which
    // lets a backend notice the change.
    SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    tint_ = tint;
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
    return Owner()->GetTransform()->AsRect();
}

Rect Graphic::LocalRect() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect();
}

Vector2 Graphic::ScreenToLocal(Vector2 screenPoint) const {
    return Vector2(Owner()->GetTransform()->InverseTransformPoint(ScreenToCanvasWorld(Owner(), screenPoint)));
}

Vector3 ScreenToCanvasWorld(const SceneObject* object, Vector2 screenPoint) {
    const Canvas* canvas = Canvas::FindCanvas(object);
    // Mode, camera and plane distance come from the root canvas, so a nested canvas follows the
    // one it sits in.
    if (canvas) canvas = const_cast<Canvas*>(canvas)->RootCanvas();
    // A camera canvas without a camera falls through to the plain pixel position below.
    if (canvas && canvas->RenderMode() == CanvasRenderMode::ScreenSpaceCamera)
        if (const Camera* cam = canvas->WorldCamera())
            return cam->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, canvas->PlaneDistance()));
    return Vector3(screenPoint);
}

namespace {

bool RectContainsWorldPoint(const RectTransform& rect, Vector3 worldPoint) {
    const Rect r = rect.GetRect();
    // Testing in the rect's own space accounts for rotation and scale; the local z is ignored.
    const Vector2 p(rect.InverseTransformPoint(worldPoint));
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

} // namespace

bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return RectContainsWorldPoint(rect, ScreenToCanvasWorld(rect.Owner(), screenPoint));
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && RectContainsScreenPoint(*rt, screenPoint);
}

bool Graphic::ContainsWorldPoint(Vector3 worldPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && RectContainsWorldPoint(*rt, worldPoint);
}

bool Graphic::IsRaycastLocationValid(Vector2) const {
    return true;
}

const VertexHelper& Graphic::GetMesh() const {
    const Rect r = LocalRect();
    // The rect is compared as well because a resize need not go through a setter here: a width
    // going from 100 to 120 triggers a rebuild without the dirty flag.
    if (meshDirty_ || !(r == meshRect_)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        meshRect_ = r;
        meshDirty_ = false;
        ++meshVersion_;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) const {
    vh.AddRect(LocalRect(), Rect(0, 0, 1, 1), DisplayedColor());
}

} // namespace engine

// Color and Material are written through their setters, so changes made by reflection mark the
// mesh dirty too. The tint is not listed, being a state set by the controls.
ZS_REFLECT(engine::Graphic) {
    using engine::Graphic;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Color", &Graphic::GetColor, &Graphic::SetColor)
        .SerializedProperty("RaycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .SerializedProperty("Material", &Graphic::GetMaterial, &Graphic::SetMaterial);
}
