/*
 * Carries out page changes at most once per frame by comparing the requested page with the last
 * one shown. The request methods write only activePage; Update notices the difference, sends the
 * old page its exit state and deactivated event, then activates the new page and raises its event.
 * Start marks the children first, because the next and prior calls find neighbours by that marker.
 * The activeSelf_ flag of a page is written in the same step and read back when a nested page asks
 * whether its ancestors are showing.
 */
#include "widgets/paging/PageSlider.h"

#include "widgets/paging/PageEvents.h"

#include "foundation/extensions/SceneObjectExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using ZestLib::SceneObjectExtensions;
using ZestLib::TransformExtensions;

namespace {

// Hashed once on first use, since the check on the shown page runs every frame.
int DisplayStateId() {
    static const int id = engine::StringToHash(PageSlider::kDisplayState);
    return id;
}

void SetDisplayState(engine::SceneObject* page, int state) {
    // By name: a page change is rare, and a warning about a missing parameter then names it.
    if (auto* animator = page->GetComponent<engine::Animator>()) animator->SetInteger(PageSlider::kDisplayState, state);
}

/// The shown page's animator, when it has the parameter: the per-frame check leaves others alone instead of
/// warning about the missing parameter every frame.
engine::Animator* WithDisplayState(engine::SceneObject* page) {
    auto* animator = page->GetComponent<engine::Animator>();
    const engine::AnimatorController* controller = animator ? animator->RuntimeAnimatorController().get() : nullptr;
    return controller && controller->FindParameter(DisplayStateId()) >= 0 ? animator : nullptr;
}

std::string NameOf(engine::SceneObject* o) { return o ? o->Name() : "null"; }

} // namespace

// Runs once, so a child added later has no marker unless it is given one, and NextPage and
// PriorPage pass over it.
void PageSlider::Start() {
    for (auto& child : Owner()->Children()) {
        if (child->GetComponent<PageSliderIgnore>()) continue;
        SceneObjectExtensions::GetOrAddComponent<PageSliderElement>(child.get());
        auto* animator = SceneObjectExtensions::GetOrAddComponent<engine::Animator>(child.get());
        if (!animator->RuntimeAnimatorController()) animator->SetRuntimeAnimatorController(defaultController);
    }
}

void PageSlider::Update() {
    engine::SceneObject* self = Owner();
    // This also replaces a page set to null: with the default on and a child present, the request
    // becomes the first child before the comparison below.
    if (!activePage && self->ChildCount() > 0 && defaultActiveToFirstChild) activePage.Reset(self->GetChild(0));
    engine::SceneObject* active = activePage.Get();
    engine::SceneObject* prior = _priorActive.Get();
    // Both pages are held in locals, so a page requested by an event handler waits for the next
    // Update instead of disturbing this change.
    if (active != prior) {
        if (logChanges)
            engine::Debug::Log(self->Name() + " processing page transition from " + NameOf(prior) + " to " + NameOf(active));
        if (prior) {
            // Sibling order gives the direction: going from index 0 to 2 the old page gets 2,
            // going from 2 to 0 it gets 0.
            const bool forwards = !active || prior->GetSiblingIndex() < active->GetSiblingIndex();
            SetDisplayState(prior, forwards ? 2 : 0);
            if (auto* events = prior->GetComponent<PageEvents>()) {
                events->activeSelf_ = false;
                events->deactivated.Invoke();
            }
        }
        _priorActive.Reset(active);
        if (active) {
            // Activated before its state and event are sent, as the page may still be inactive.
            active->SetActive(true);
            SetDisplayState(active, 1);
            if (auto* events = active->GetComponent<PageEvents>()) {
                events->activeSelf_ = true;
                events->activated.Invoke();
            }
        }
    }
    // Puts the shown page back to 1 if its parameter was changed elsewhere, or if it gained a
    // controller with that parameter after the page change.
    if (active)
        if (auto* animator = WithDisplayState(active); animator && animator->GetInteger(DisplayStateId()) != 1)
            animator->SetInteger(DisplayStateId(), 1);
}

// Null asks for no page, which lasts only while defaultActiveToFirstChild is off or there are no
// children.
void PageSlider::SetActivePage(engine::SceneObject* page) {
    activePage.Reset(page);
    if (logChanges) engine::Debug::Log(Owner()->Name() + " setting active page: " + NameOf(page));
}

void PageSlider::NextPage() {
    if (auto* active = activePage.Get())
        if (auto* next = TransformExtensions::GetComponentInLaterSiblings<PageSliderElement>(active))
            activePage.Reset(next->Owner());
}

void PageSlider::PriorPage() {
    if (auto* active = activePage.Get())
        if (auto* prior = TransformExtensions::GetComponentInPriorSiblings<PageSliderElement>(active))
            activePage.Reset(prior->Owner());
}

// Walks every ancestor up to the root. Those without PageEvents do not matter, while a single one
// that is not showing gives false.
bool PageEvents::IsActiveInHierarchy() const {
    if (!activeSelf_) return false;
    for (auto* o = Owner()->Parent(); o; o = o->Parent())
        for (auto* events : o->GetComponents<PageEvents>())
            if (!events->activeSelf_) return false;
    return true;
}

ZS_REFLECT(PageSliderElement) { type.Base<engine::Behaviour>(); }
ZS_REFLECT(PageSliderIgnore) { type.Base<engine::Behaviour>(); }

ZS_REFLECT(PageSlider) {
    using T = PageSlider;
    type.Base<engine::Behaviour>()
        .Field("defaultController", &T::defaultController)
        .Field("activePage", &T::activePage)
        .Field("defaultActiveToFirstChild", &T::defaultActiveToFirstChild)
        .Field("logChanges", &T::logChanges)
        .Field("_priorActive", &T::_priorActive)
        .Method("SetActivePage", &T::SetActivePage)
        .Method("NextPage", &T::NextPage)
        .Method("PriorPage", &T::PriorPage);
}

ZS_REFLECT(PageEvents) {
    using T = PageEvents;
    type.Base<engine::Behaviour>()
        .Field("activated", &T::activated)
        .Field("deactivated", &T::deactivated)
        .Property("ActiveSelf", &T::ActiveSelf)
        .Property("IsActiveInHierarchy", &T::IsActiveInHierarchy);
}
