// A node of a scene: name, tag, layer, activity, children in order and components in order.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Transform;
class World;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++tagGeneration_;
    }
    /// Grows on every tag change anywhere, so caches keyed on tags can tell they are stale.
    static std::uint64_t TagGeneration() { return tagGeneration_; }
    /// Grows on every change of children, components, parents, sibling order or activity anywhere, so
    /// lists gathered from a subtree can tell they are stale.
    static std::uint64_t HierarchyGeneration() { return hierarchyGeneration_; }
    static void HierarchyChanged() { ++hierarchyGeneration_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Fires OnEnable/OnDisable (and first Awakes) through the subtree whose activity changes,
    /// and stops the routines of behaviours on objects that become inactive.
    void SetActive(bool active);

    /// Made with the object and never removed; a RectTransform once one is added.
    Transform* GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    /// Moves this object under parent (nullptr: a root of its scene) at index (-1: last).
    void SetParent(SceneObject* parent, int index = -1);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    SceneObject* Root();
    bool IsChildOf(const SceneObject* ancestor) const;
    /// "~/a/b": the names from the scene root down to this object.
    std::string FullPath() const;
    std::string LogPath() const override { return FullPath(); }
    /// Finds a descendant by a relative path of child names ("a/b"), inactive ones included.
    SceneObject* Find(std::string_view path) const;

    Scene* GetScene() const;
    World* GetWorld() const;

    /// Adds a component; it is registered before its Awake runs. Returns nullptr when refused.
    /// A RectTransform takes the place of the plain Transform, keeping its local pose.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        if constexpr (requires { T::kDisallowMultiple; }) {
            if (T::kDisallowMultiple && GetComponent<T>()) {
                RefuseSecond();
                return nullptr;
            }
        }
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// Self first, then descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// Components of the direct children only (not this object, not grandchildren).
    template <class T>
    std::vector<T*> GetComponentsInImmediateChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& child : children_)
            if (includeInactive || child->activeInHierarchy_) child->GetComponents(out);
        return out;
    }
    /// Self first, then ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class World;
    SceneObject(std::string name, World* world);
    void RefuseSecond() const;
    Component* ReplaceTransform(std::unique_ptr<Component> replacement);
    std::unique_ptr<SceneObject> DetachSelf();
    void ApplyActivity();
    void CollectActivityChanges(bool parentActive, std::vector<SceneObject*>& changed);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only
    World* world_ = nullptr;
    bool freeing_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    static inline std::uint64_t tagGeneration_ = 0;
    static inline std::uint64_t hierarchyGeneration_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

/// The root objects of one loaded scene.
class Scene {
public:
    Scene(std::string name, World* world) : name_(std::move(name)), world_(world) {}
    ~Scene();
    const std::string& Name() const { return name_; }
    World* GetWorld() const { return world_; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneObject;
    friend class World;
    std::string name_;
    World* world_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine
