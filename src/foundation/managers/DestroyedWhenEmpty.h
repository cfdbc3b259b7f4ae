// DestroyedWhenEmpty: removes its own object once it holds no child and no other behaviour.
#pragma once

#include "engine/core/Component.h"

namespace ZestLib {

/// Put on manager holder objects so that they go away with their last manager. Checked each frame: an
/// object without children whose only script is this one is deactivated, then destroyed at the end of
/// the frame. Scripts are the behaviours of the app and the framework; the engine's own components
/// (transforms, renderers, texts, canvases, colliders) do not keep the object.
class DestroyedWhenEmpty : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    /// Kept out of editing tools' component lists; set on every marker that managers add.
    bool HiddenInInspector() const { return hidden_; }
    void SetHiddenInInspector(bool hidden) { hidden_ = hidden; }

    void Update() override;

    /// Whether the object counts as empty now.
    static bool IsEmpty(const engine::SceneObject& object);

private:
    bool hidden_ = false;
};

} // namespace ZestLib
