/*
 * Works on the scene tree through borrowed node pointers: it lists, switches, destroys, finds and
 * orders children, and moves nodes in world space. DisableChildren and SortChildren go through
 * GetChildren, whose copied list is unaffected when sibling positions change. Sorting compares
 * case-folded keys, the same ones NameBefore builds, so a list sorted elsewhere by name agrees
 * with the tree. Operations that change children accept a null node, while the lookups and the
 * single-coordinate setters need a real one.
 */
#include "foundation/extensions/TransformExtensions.h"

#include "foundation/extensions/CameraExtensions.h"
#include "foundation/helpers/Unicode.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/core/World.h"

#include <algorithm>
#include <numeric>

namespace ZestLib {

using engine::SceneObject;

std::string TransformExtensions::GetFullPath(const SceneObject* node) { return node->FullPath(); }

// The tree keeps ownership, so the pointers are usable only as long as the children exist. The
// node is dereferenced at once, which leaves the null test to the caller.
std::vector<SceneObject*> TransformExtensions::GetChildren(const SceneObject* node) {
    std::vector<SceneObject*> out;
    out.reserve(node->Children().size());
    for (auto& child : node->Children()) out.push_back(child.get());
    return out;
}

void TransformExtensions::DisableChildren(SceneObject* node) {
    if (!node) return;
    for (auto* child : GetChildren(node)) child->SetActive(false);
}

void TransformExtensions::ShowRandomChild(SceneObject* node) {
    DisableChildren(node);
    // DisableChildren copes with null itself, so the test can wait until here. Without children
    // there is no index to draw.
    if (!node || node->ChildCount() == 0) return;
    // The index must stay below ChildCount, so this relies on Range leaving out its upper bound.
    node->GetChild(engine::Random::Range(0, node->ChildCount()))->SetActive(true);
}

void TransformExtensions::EnsureActiveInHierarchy(SceneObject* node) {
    // A null node ends the loop at once. Siblings along the way keep their state.
    for (SceneObject* o = node; o; o = o->Parent()) o->SetActive(true);
}

void TransformExtensions::DestroyChildren(SceneObject* node) {
    if (!node) return;
    // A node that belongs to no world keeps its children.
    if (auto* world = node->GetWorld()) world->DestroyChildren(node);
}

namespace {

// The sort key of a name: its case-folded code points, and per code point whether it was upper case
// (so that on equal folded text the lower-case spelling comes first).
struct NameKey {
    std::vector<Internal::CodePoint> folded;
    // Runs parallel to folded, one entry per code point, so both must be filled together.
    std::vector<bool> upper;
};

NameKey MakeKey(const std::string& name) {
    NameKey key;
    for (auto cp : Internal::DecodeUtf8(name)) {
        key.folded.push_back(Internal::CaseFold(cp));
        key.upper.push_back(Internal::IsUpper(cp));
    }
    return key;
}

bool Before(const NameKey& a, const NameKey& b) {
    // Case counts only when the folded texts are identical: "apple" comes before "Banana" although
    // 'B' has the smaller code.
    if (a.folded != b.folded) return a.folded < b.folded;
    return a.upper < b.upper; // first difference: lower (false) before upper (true)
}

} // namespace

bool TransformExtensions::NameBefore(std::string_view a, std::string_view b) {
    return Before(MakeKey(std::string(a)), MakeKey(std::string(b)));
}

void TransformExtensions::SortChildren(SceneObject* node) {
    if (!node) return;
    const auto children = GetChildren(node);
    std::vector<NameKey> keys;
    keys.reserve(children.size());
    // Each key is built once here, because the sort compares the same name many times.
    for (auto* child : children) keys.push_back(MakeKey(child->Name()));
    std::vector<std::size_t> order(children.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, leaving children and keys aligned. For the children b, A, a the order becomes
    // 2, 1, 0, which reads a, A, b.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return Before(keys[a], keys[b]); });
    // Filling the positions from 0 upward means that a later move does not disturb the children
    // already placed.
    for (std::size_t i = 0; i < order.size(); ++i) children[order[i]]->SetSiblingIndex(static_cast<int>(i));
}

SceneObject* TransformExtensions::FindDeep(const SceneObject* node, std::string_view name) {
    for (auto& child : node->Children())
        if (child->Name() == name) return child.get();
    // Goes down only after no immediate child matched. A deep match under the first child
    // therefore wins over a shallower one under the second.
    for (auto& child : node->Children())
        if (auto* found = FindDeep(child.get(), name)) return found;
    return nullptr;
}

int TransformExtensions::HierarchyDepth(const SceneObject* node) {
    int depth = 0;
    // Counting starts at the parent, so a root gives 0 and its grandchild 2.
    for (const SceneObject* o = node->Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

void TransformExtensions::KeepOnScreen(engine::Transform* node, const ScreenBorder& border) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(node->Position());
    const engine::Vector3 clamped = CameraExtensions::SafeScreenToWorldPoint(*camera, screen, border);
    // Only x and y come from the clamped point; the node's own z is written back so that its depth
    // does not drift.
    node->SetPosition({clamped.x, clamped.y, node->Position().z});
}

void TransformExtensions::SetPositionX(engine::Transform* node, float value) {
    auto p = node->Position();
    p.x = value;
    node->SetPosition(p);
}

void TransformExtensions::SetPositionY(engine::Transform* node, float value) {
    auto p = node->Position();
    p.y = value;
    node->SetPosition(p);
}

void TransformExtensions::SetPositionZ(engine::Transform* node, float value) {
    auto p = node->Position();
    p.z = value;
    node->SetPosition(p);
}

void TransformExtensions::SetPositionXAndY(engine::Transform* node, std::optional<engine::Vector3> point) {
    if (!point) return;
    node->SetPosition({point->x, point->y, node->Position().z});
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TransformExtensions) {
    using ZestLib::TransformExtensions;
    // The unary plus turns each captureless lambda into a plain function pointer.
    type.Extension("GetFullPath", +[](engine::SceneObject* o) { return TransformExtensions::GetFullPath(o); })
        .Extension("HierarchyDepth", +[](engine::SceneObject* o) { return TransformExtensions::HierarchyDepth(o); })
        .Extension("FindDeep", &TransformExtensions::FindDeep)
        .Extension("SortChildren", +[](engine::SceneObject* o) { TransformExtensions::SortChildren(o); })
        .Extension("DestroyChildren", +[](engine::SceneObject* o) { TransformExtensions::DestroyChildren(o); })
        .Extension("DisableChildren", +[](engine::SceneObject* o) { TransformExtensions::DisableChildren(o); })
        .Extension("ShowRandomChild", +[](engine::SceneObject* o) { TransformExtensions::ShowRandomChild(o); });
}
