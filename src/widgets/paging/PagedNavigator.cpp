/*
 * Steps through the children of its object by index and hides all but the chosen one. The step
 * methods go through Goto, which stores the page and applies visibility at once; the per-frame
 * update applies it again, so children added or toggled elsewhere are brought back in line.
 */
#include "widgets/paging/PagedNavigator.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

// Read from the live hierarchy, so it follows reordering, and a page moved to another parent
// counts as none.
int PagedNavigator::ActiveIndex() const {
    auto* page = activePage_.Get();
    return page && page->Parent() == Owner() ? page->GetSiblingIndex() : -1;
}

bool PagedNavigator::IsFinished() const {
    if (!isStarted_) return false;
    const int count = Owner()->ChildCount();
    return count == 0 || ActiveIndex() == count - 1;
}

void PagedNavigator::Goto(int pageIndex) {
    const int count = Owner()->ChildCount();
    // With three children, NextPage on index 2 gives 3, which selects no page, and the next call
    // gives 0. PriorPage with no page gives -2, clamped to -1, so nothing changes.
    const int index = std::clamp(pageIndex, -1, count);
    if (index == ActiveIndex()) return;
    activePage_.Reset(index >= 0 && index < count ? Owner()->GetChild(index) : nullptr);
    UpdateChildren();
}

void PagedNavigator::NextPage() {
    // Only this method marks the navigator as started; Goto and PriorPage leave the flag as it is.
    isStarted_ = true;
    Goto(ActiveIndex() + 1);
}

void PagedNavigator::PriorPage() { Goto(ActiveIndex() - 1); }

void PagedNavigator::UpdateChildren() {
    engine::SceneObject* active = activePage_.Get();
    for (auto& child : Owner()->Children()) {
        const bool show = child.get() == active;
        if (child->ActiveSelf() != show) child->SetActive(show);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::PagedNavigator) {
    using T = ZestLib::PagedNavigator;
    type.Base<engine::Behaviour>()
        .Property("ActivePage", &T::ActivePage)
        .Property("ActiveIndex", &T::ActiveIndex)
        .Property("IsStarted", &T::IsStarted)
        .Property("IsFinished", &T::IsFinished)
        .Method("Goto", &T::Goto)
        .Method("NextPage", &T::NextPage)
        .Method("PriorPage", &T::PriorPage)
        .Method("RecordUndo", &T::RecordUndo);
}
