/*
 * Keeps a tree of objects in which a parent, or the scene for a root, owns its children through
 * unique_ptr. A move takes the object out of one owning list, puts it into another, and then
 * updates the transform and the activity. Activity is first worked out for the whole subtree and
 * only then reported to the world, so callbacks start from a settled state. Structural changes
 * also raise the shared hierarchy generation. The block at the end registers the type for
 * reflection.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(std::string name, World* world) : name_(std::move(name)), world_(world) {}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition.
    HierarchyChanged();
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// Roots go from last to first; clearing the vector would leave the order to the library.
Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

void SceneObject::RefuseSecond() const {
    Debug::LogWarning("a component of this type is already on the object and allows only one", this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // While transform_ is null a Transform is added like other components; later ones must replace
    // it or be refused.
    if (transform_ && dynamic_cast<Transform*>(component.get())) return ReplaceTransform(std::move(component));
    Component* c = component.get();
    // Owner, world and list entry are in place before Register, so code it runs can already find
    // the component through its object.
    c->owner_ = this;
    c->world_ = world_;
    components_.push_back(std::move(component));
    HierarchyChanged();
    world_->Register(c);
    return c;
}

Component* SceneObject::ReplaceTransform(std::unique_ptr<Component> replacement) {
    // The cast relies on the type check in AddComponent.
    auto* next = static_cast<Transform*>(replacement.get());
    // Only a plain Transform gives way, and only to a rect one.
    if (transform_->AsRect() || !next->AsRect()) {
        // Returning null also destroys the refused component, since this function owns it.
        RefuseSecond();
        return nullptr;
    }
    next->owner_ = this;
    next->world_ = world_;
    // The pose has to be copied while the old transform is still alive.
    next->AdoptLocalPose(*transform_);
    for (auto& c : components_)
        if (c.get() == transform_) {
            // Switched before the assignment frees the old transform, so transform_ does not
            // dangle. The new one keeps the old one's slot in the component order.
            transform_ = next;
            c = std::move(replacement); // frees the old one
            break;
        }
    HierarchyChanged();
    world_->Register(next);
    return next;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Needs an object that has a parent or a scene; scene_ is set on roots only, so it serves when
// there is no parent.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

int SceneObject::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    // Indices out of range mean the last place: among four siblings, -1 and 9 both become 3.
    const int to = index < 0 || index > last ? last : index;
    if (from < 0 || from == to) return;
    // Moved out first, so that erase drops an empty pointer and not the object.
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts places in the finished order, so it needs no shift after the erase: moving
    // A to 2 in A B C D leaves B C D, then gives B C A D.
    list.insert(list.begin() + to, std::move(self));
    HierarchyChanged();
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// The walk starts at the object itself, so an object counts as its own child. SetParent relies on
// that to refuse an object as its own parent. A null ancestor gives false.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string SceneObject::FullPath() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string path = "~";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->name_;
    }
    return path;
}

// An empty path gives this object. Among children with the same name the first is taken, and the
// search does not return to try the others.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : o->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        o = next;
        // For "a/b" this leaves "b" for the next round; without a slash the part was the whole
        // rest, and the loop ends.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

World* SceneObject::GetWorld() const { return world_; }

void SceneObject::CollectActivityChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    // A child switched off by itself stays inactive when its parent comes on, and the walk goes no
    // deeper there.
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return; // the subtree below keeps its state too
    activeInHierarchy_ = now;
    HierarchyChanged();
    // Parents are listed ahead of their children, so the world hears of the change from the top
    // down.
    changed.push_back(this);
    for (auto& c : children_) c->CollectActivityChanges(now, changed);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ApplyActivity();
}

void SceneObject::ApplyActivity() {
    std::vector<SceneObject*> changed;
    // A root counts as having an active parent.
    CollectActivityChanges(!parent_ || parent_->activeInHierarchy_, changed);
    if (changed.empty()) return;
    // Callbacks may destroy objects or change activity again; each object reports the state it still has.
    std::vector<ObjectId> ids;
    ids.reserve(changed.size());
    // Ids are gathered before the first callback, since pointers in changed may dangle afterwards;
    // an id that no longer resolves is passed over.
    for (auto* o : changed) ids.push_back(o->Id());
    for (auto id : ids)
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) world_->OnActivityChanged(o, o->activeInHierarchy_);
}

// Hands ownership to the caller, and dropping the result would destroy the object. It must be in
// its sibling list, and parent_ and scene_ keep their old values until the caller sets them.
std::unique_ptr<SceneObject> SceneObject::DetachSelf() {
    auto& list = SiblingList();
    const int i = GetSiblingIndex();
    auto self = std::move(list[static_cast<std::size_t>(i)]);
    list.erase(list.begin() + i);
    HierarchyChanged();
    return self;
}

void SceneObject::SetParent(SceneObject* parent, int index) {
    if (parent == parent_ && (parent || scene_)) {
        // Under the same parent only the order can change, so transform and activity are left
        // alone. The default index of -1 keeps the present place.
        if (index >= 0) SetSiblingIndex(index);
        return;
    }
    // A cycle would leave the object owned by its own subtree, cut off from the scene.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("cannot parent an object under its own descendant", this);
        return;
    }
    // Read before parent_ is overwritten, because an object below the root finds its scene only by
    // climbing. A null parent therefore keeps it in the same scene.
    Scene* scene = GetScene();
    auto self = DetachSelf();
    std::vector<std::unique_ptr<SceneObject>>* list;
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        list = &parent->children_;
    } else {
        parent_ = nullptr;
        scene_ = scene;
        list = &scene->roots_;
    }
    // Measured after the removal: with three objects in the list, 3 appends, and so do -1 and 7.
    const auto at = index < 0 || index > static_cast<int>(list->size()) ? list->size() : static_cast<std::size_t>(index);
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    HierarchyChanged();
    if (transform_) transform_->OnHierarchyChanged();
    // Moving an active object under an inactive parent turns it off here, and moving it out again
    // turns it on.
    ApplyActivity();
}

} // namespace engine

ZS_REFLECT(engine::SceneObject) {
    using engine::SceneObject;
    // Activity and parent are given getters only; SetActive is the registered way to change
    // activity, as it also notifies the world.
    type.Base<engine::Object>()
        .Property("Name", &SceneObject::Name, &SceneObject::SetName)
        .Property("Tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Property("Layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Property("ActiveSelf", &SceneObject::ActiveSelf)
        .Property("ActiveInHierarchy", &SceneObject::ActiveInHierarchy)
        .Property("Parent", &SceneObject::Parent)
        .Property("ChildCount", &SceneObject::ChildCount)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("GetChild", &SceneObject::GetChild)
        .Method("CompareTag", &SceneObject::CompareTag)
        .Method("SetAsFirstSibling", &SceneObject::SetAsFirstSibling)
        .Method("SetAsLastSibling", &SceneObject::SetAsLastSibling);
}
