/*
 * Lets the pointer drag a row of child objects sideways and, on release, picks one and tweens the
 * whole row so that it lands on the starting x. Set-up runs once and fixes the sorted element
 * list, the trigger box and the three holders that the rest relies on. A press stores the
 * pointer's offset, Update moves the owner with the pointer while the drag lasts, and the release
 * chooses the target, re-parents the elements around it and starts the snap. The owner's world
 * position at set-up is the reference for both choosing and snapping.
 */
#include "widgets/selection/DiscreteSlider.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The renderers' box on an element and below it; false when it has none.
bool ElementBox(const engine::Transform& element, engine::Bounds& box) {
    std::vector<engine::Renderer*> renderers;
    element.Owner()->GetComponentsInChildren(renderers);
    if (renderers.empty()) return false;
    // Starts from a real renderer's box rather than a default one, which could pull the result
    // towards a place where nothing is drawn.
    box = renderers.front()->WorldBounds();
    for (std::size_t i = 1; i < renderers.size(); ++i) box.Encapsulate(renderers[i]->WorldBounds());
    return true;
}

} // namespace

engine::Transform* DiscreteSlider::CurrentSelection() {
    // A caller may ask before Start has run; the flag in Initialise makes the later Start do
    // nothing.
    if (!initialized_) Initialise();
    return currentSelection_.Get();
}

void DiscreteSlider::Initialise() {
    if (initialized_) return;
    // Set before the work, so a failed set-up is not retried and a listener that reads
    // CurrentSelection during set-up does not enter it again.
    initialized_ = true;
    engine::Transform* self = Owner()->GetTransform();
    originalPosition_ = self->Position();

    // Collected before the holders are created under the same owner; otherwise the holders would
    // be taken for elements.
    for (engine::SceneObject* child : ZestLib::TransformExtensions::GetChildren(Owner()))
        children_.emplace_back(child->GetTransform());
    // Elements at the same x keep their child order.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const auto& a, const auto& b) { return a->Position().x < b->Position().x; });

    // The box spans from the first element that draws anything to the last one.
    const engine::Transform* first = nullptr;
    const engine::Transform* last = nullptr;
    engine::Bounds unused;
    for (const auto& child : children_)
        if (ElementBox(*child, unused)) {
            if (!first) first = child.Get();
            last = child.Get();
        }
    if (!first) {
        engine::Debug::LogError("DiscreteSlider at " + ZestLib::TransformExtensions::GetFullPath(Owner()) +
                                    (children_.empty() ? " has no children to slide" : " has no element with a renderer"),
                                this);
        // With no elements left, Closest returns null and MakeCurrent does nothing; draggable_
        // also stays false, so presses are ignored.
        children_.clear();
        return;
    }
    // A failure here only disables dragging: the holders are still made and a current element is
    // still chosen.
    draggable_ = AddTriggerBox(*first, *last);

    // Made at the world origin and kept there while appended, after-holder first.
    for (auto [holder, name] : {std::pair{&after_, "AfterCurrentSelection"}, std::pair{&current_, "CurrentSelection"},
                                std::pair{&before_, "BeforeCurrentSelection"}}) {
        engine::SceneObject* made = GetWorld()->CreateObject(name, Owner());
        made->GetTransform()->SetPosition(engine::Vector3());
        holder->Reset(made->GetTransform());
    }
    // The first selection also raises OnNewSetCurrent, unless SetCurrentSelection has already
    // named this same element.
    MakeCurrent(IndexOf(Closest(originalPosition_)));
}

bool DiscreteSlider::AddTriggerBox(const engine::Transform& first, const engine::Transform& last) {
    engine::Bounds a, b;
    ElementBox(first, a);
    ElementBox(last, b);
    // Left and bottom from the first element, right and top from the last.
    const float left = a.Min().x, bottom = a.Min().y;
    const float right = b.Max().x, top = b.Max().y;
    engine::Transform* self = Owner()->GetTransform();
    const engine::Vector3 scale = self->LossyScale();
    const std::string path = ZestLib::TransformExtensions::GetFullPath(Owner());
    // The size below is divided by the scale, so a zero on either axis must be turned away first.
    if (scale.x == 0 || scale.y == 0) {
        engine::Debug::LogError("DiscreteSlider at " + path + " has a zero scale and does not slide", this);
        return false;
    }
    // Written as a negation so that a NaN edge is rejected too.
    if (!(right > left)) {
        engine::Debug::LogError("DiscreteSlider at " + path + " has elements of no width and does not slide", this);
        return false;
    }
    auto* box = Owner()->AddComponent<engine::BoxCollider2D>();
    if (!box) return false;
    box->SetIsTrigger(true);
    // The collider's size is local while the edges are in world units: edges at 0 and 10 under a
    // scale of 2 give a width of 5. The absolute value keeps a mirrored owner from producing a
    // negative size.
    box->SetSize({(right - left) / std::abs(scale.x), (top - bottom) / std::abs(scale.y)});
    const engine::Vector3 centre = self->InverseTransformPoint(engine::Vector3((left + right) / 2, (bottom + top) / 2, self->Position().z));
    box->SetOffset({centre.x, centre.y});
    return true;
}

engine::Transform* DiscreteSlider::Closest(engine::Vector3 point) const {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : children_) {
        engine::Transform* next = ref.Get();
        if (!next) continue;
        const float d = std::abs(next->Position().x - point.x);
        // Only a strictly nearer earlier element survives: with elements at 1 and 3 and the point
        // at 2, both distances are 1 and the one at 3 wins. Destroyed elements are skipped, and
        // null comes back when none is left.
        if (best && bestDistance < d) continue;
        best = next;
        bestDistance = d;
    }
    return best;
}

std::size_t DiscreteSlider::IndexOf(const engine::Transform* element) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].Get() == element) return i;
    // The size stands for "not found"; MakeCurrent rejects it as out of range.
    return children_.size();
}

void DiscreteSlider::MakeCurrent(std::size_t index) {
    if (index >= children_.size()) return;
    engine::Transform* element = children_[index].Get();
    if (!element) return;
    element->SetParent(current_.Get());
    if (currentSelection_.Id() != children_[index].Id()) {
        currentSelection_.Reset(element);
        // Raised before the other elements are re-parented, so listeners still find those under
        // their previous holders.
        OnNewSetCurrent.Invoke();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        engine::Transform* other = children_[i].Get();
        if (!other || i == index) continue;
        // With index 2 of five elements, 0 and 1 go under the before holder, 3 and 4 under the
        // after holder.
        other->SetParent(i < index ? before_.Get() : after_.Get());
    }
}

bool DiscreteSlider::PointerWorldX(float& x) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    x = camera->ScreenToWorldPoint(engine::Vector3(engine::Input::MousePosition())).x;
    return true;
}

void DiscreteSlider::OnMouseDown() {
    float pointerX = 0;
    if (!Enabled() || !draggable_ || !PointerWorldX(pointerX)) return;
    isDragging_ = true;
    initialTouchPoint_ = engine::Input::MousePosition();
    // Keeps the row from jumping to the pointer: an owner at 5 pressed at world x 3 stores 2, and
    // moving the pointer to 4 puts the owner at 6.
    offset_ = Owner()->GetTransform()->Position().x - pointerX;
}

void DiscreteSlider::Update() {
    float pointerX = 0;
    if (!isDragging_ || !PointerWorldX(pointerX)) return;
    engine::Transform* self = Owner()->GetTransform();
    engine::Vector3 p = self->Position();
    p.x = pointerX + offset_;
    self->SetPosition(p);
}

void DiscreteSlider::OnMouseUp() {
    if (!Enabled() || !isDragging_) return;
    isDragging_ = false;

    engine::Transform* closest = Closest(originalPosition_);
    if (!closest) return;
    std::size_t target = IndexOf(closest);
    const float moved = engine::Input::MousePosition().x - initialTouchPoint_.x;
    const float fromStart = originalPosition_.x - closest->Position().x;
    // A short drag still advances one element. With the start at 0 and elements dragged left to -1
    // and 3, the closest is at -1, already past the start, so the one at 3 is taken. Dragged on to
    // -3 and 1, the closest is the one at 1 and no extra step is needed. A drag to the right
    // mirrors this, and at either end of the row the target stays put.
    if (moved < 0 && fromStart > 0) {
        if (target + 1 < children_.size()) ++target;
    } else if (moved > 0 && fromStart < 0) {
        if (target > 0) --target;
    }
    // The selection changes at release, before the snap begins, not when it ends.
    MakeCurrent(target);

    engine::Transform* chosen = children_[target].Get();
    engine::Transform* self = Owner()->GetTransform();
    engine::Vector3 to = self->Position();
    // Moves the owner by the distance the chosen element still lacks: start 0, element at 3 and
    // owner at -1 give -1 + (0 - 3) = -4. y and z are kept.
    to.x += originalPosition_.x - chosen->Position().x;
    // One snap at a time: a release during a snap takes over from it.
    snap_.Cancel();
    snap_ = engine::TweenRunner::Of(*GetWorld()).Move(Owner(), to, kSnapSeconds);
}

ZS_REFLECT(DiscreteSlider) {
    using T = DiscreteSlider;
    type.Base<engine::Behaviour>()
        .Field("OnNewSetCurrent", &T::OnNewSetCurrent)
        .Property("CurrentSelection", &T::CurrentSelection, &T::SetCurrentSelection)
        .Property("beforeCurrent", &T::beforeCurrent)
        .Property("current", &T::current)
        .Property("afterCurrent", &T::afterCurrent)
        .Property("IsDragging", &T::IsDragging);
}
