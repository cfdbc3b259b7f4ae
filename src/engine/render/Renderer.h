// Renderer: the base of everything drawn: sorting, material (shared or the renderer's own copy), bounds.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

#include <memory>
#include <string>

namespace engine {

/// The axis-aligned box holding a box's eight corners carried through m.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

class Renderer : public Behaviour {
public:
    const std::string& SortingLayerName() const { return sortingLayer_.Name(); }
    void SetSortingLayerName(std::string name) { sortingLayer_.SetName(std::move(name)); }
    /// Position of the layer in the sorting-layer table (unknown names sort as "Default").
    int SortingLayerValue() const { return sortingLayer_.Value(); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// The material drawn with: the shared one, or this renderer's own copy once Material() made it.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    /// Replaces the material; an own copy made earlier is let go.
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
    }
    /// This renderer's own copy of its material, made on first call (named "<name> (Instance)");
    /// changes to it touch no other renderer.
    const std::shared_ptr<Material>& GetMaterial();
    bool HasOwnMaterial() const { return ownsMaterial_; }

    bool ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(bool on) { shadowCasting_ = on; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

    /// The box of what is drawn, in the object's own space (before its transform).
    virtual Bounds LocalBounds() const { return {}; }
    /// The world box holding LocalBounds carried through the object's transform.
    virtual Bounds WorldBounds() const;
    /// Whether the renderer is drawn at all (enabled on an active object, with something to draw).
    virtual bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    SortingLayerRef sortingLayer_;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool shadowCasting_ = true;
    bool receiveShadows_ = true;
};

} // namespace engine
