// CanvasGroup: alpha, interactability and raycast blocking for a UI subtree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Groups combine down the hierarchy (alphas multiply, the flags must all allow) up to and including
/// a group that ignores its parents. Disabled groups count for nothing.
class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    /// The combined alpha of the groups on the object and above it.
    static float GroupAlpha(const SceneObject* object);
    static bool GroupInteractable(const SceneObject* object);
    static bool GroupBlocksRaycasts(const SceneObject* object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
