// TransformHelper: scene-event entry points for parenting, children and simple pose changes of its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include <cstdint>
#include <vector>

class TransformHelper : public engine::Behaviour {
public:
    /// The immediate children in sibling order, active or not.
    std::vector<engine::Transform*> GetChildren() const;
    /// Parent changes keep the world pose; a null parent is the scene root.
    void SetParent(engine::Transform* newParent);
    void UnParent() { SetParent(nullptr); }
    /// The other object becomes a child of this one (nothing for none).
    void AdoptChild(engine::Transform* other);
    void AdoptChild(engine::SceneObject* other);
    /// Destroys every child (deferred; they leave this object at once).
    void DestroyChildren();
    /// Marks the children; the next frame's Update destroys them.
    void DestroyChildrenNextFrame();
    void ShowRandomChild();
    void DisableChildren();
    /// World rotation of `degrees` about z.
    void SetRotation(float degrees);
    /// World x taken from the other object (nothing for none).
    void MatchPositionX(engine::Transform* other);
    void SetScaleX(float xScale);

protected:
    void Update() override;

private:
    bool _destroyChildrenNextFrame = false;
    std::uint64_t markedFrame_ = 0;
};
