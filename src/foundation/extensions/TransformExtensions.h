// Helpers on scene-tree nodes: log paths, children, sibling searches, deep search, sorting, depth.
#pragma once

#include "foundation/helpers/ScreenBorder.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct TransformExtensions {
    /// "~/" and the names from the root down to this node, joined by "/".
    static std::string GetFullPath(const engine::SceneObject* node);
    /// The immediate children in sibling order, inactive ones included.
    static std::vector<engine::SceneObject*> GetChildren(const engine::SceneObject* node);

    /// For each immediate child in sibling order (inactive included), its first T when it has one.
    template <class T>
    static std::vector<T*> GetComponentsInImmediateChildren(const engine::SceneObject* node) {
        std::vector<T*> out;
        for (auto& child : node->Children())
            if (auto* t = child->GetComponent<T>()) out.push_back(t);
        return out;
    }
    /// The first T on the siblings after this node, nearest first.
    template <class T>
    static T* GetComponentInLaterSiblings(const engine::SceneObject* node) {
        const auto* parent = node->Parent();
        if (!parent) return nullptr;
        for (int i = node->GetSiblingIndex() + 1; i < parent->ChildCount(); ++i)
            if (auto* t = parent->GetChild(i)->GetComponent<T>()) return t;
        return nullptr;
    }
    /// The first T on the siblings before this node, nearest first.
    template <class T>
    static T* GetComponentInPriorSiblings(const engine::SceneObject* node) {
        const auto* parent = node->Parent();
        if (!parent) return nullptr;
        for (int i = node->GetSiblingIndex() - 1; i >= 0; --i)
            if (auto* t = parent->GetChild(i)->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Switches off every immediate child; nothing for a missing node.
    static void DisableChildren(engine::SceneObject* node);
    /// DisableChildren, then switches on one child drawn uniformly, when there is any.
    static void ShowRandomChild(engine::SceneObject* node);
    /// Switches on the node's object and every ancestor up to the root.
    static void EnsureActiveInHierarchy(engine::SceneObject* node);
    /// Detaches the children from the last to the first and destroys them (deferred): the node has no
    /// children as soon as this returns. Nothing for a missing node.
    static void DestroyChildren(engine::SceneObject* node);
    /// The order SortChildren gives names, for lists that sort by name too.
    static bool NameBefore(std::string_view a, std::string_view b);
    /// Orders the immediate children by name: case-insensitive first, lower case before upper case on
    /// ties, equal names kept in their order. Nothing for a missing node.
    static void SortChildren(engine::SceneObject* node);
    /// The first descendant named `name`: all immediate children are tested first, in sibling order;
    /// then each child's subtree is searched the same way, child by child.
    static engine::SceneObject* FindDeep(const engine::SceneObject* node, std::string_view name);
    /// The number of ancestors (0 for a root).
    static int HierarchyDepth(const engine::SceneObject* node);

    /// Moves the node so that it lies in the main camera's view less the border (z kept); nothing without
    /// a main camera.
    static void KeepOnScreen(engine::Transform* node, const ScreenBorder& border);

    /// Replace one coordinate of the world position.
    static void SetPositionX(engine::Transform* node, float value);
    static void SetPositionY(engine::Transform* node, float value);
    static void SetPositionZ(engine::Transform* node, float value);
    /// World x and y from the point, z kept; nothing without a point.
    static void SetPositionXAndY(engine::Transform* node, std::optional<engine::Vector3> point);
};

} // namespace ZestLib
