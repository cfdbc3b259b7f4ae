/*
 * Relays changes of one held object as scene events. Selecting the held object again fires
 * ReSelected; another object fires DeSelected for the old one, if any, then SelectionChanged.
 * SelectOnce filters out the repeat before it reaches Select.
 */
#include "behaviours/relays/SelectionManager.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

using ZestLib::EventExtensions;

void SelectionManager::Select(engine::SceneObject* selected) {
    engine::SceneObject* old = selection_.Get();
    if (selected == old) {
        EventExtensions::SafeInvoke(ReSelected, selected);
    } else {
        if (old) EventExtensions::SafeInvoke(DeSelected, old);
        EventExtensions::SafeInvoke(SelectionChanged, selected);
    }
    // Stored after the events, so a listener that reads Selection during them still gets the
    // previous object.
    selection_ = selected;
}

void SelectionManager::SelectOnce(engine::SceneObject* selected) {
    if (selected != selection_.Get()) Select(selected);
}

void SelectionManager::ClearSelection() {
    if (engine::SceneObject* old = selection_.Get()) EventExtensions::SafeInvoke(DeSelected, old);
    // DeSelected listeners still find the old object in Selection; SelectionCleared listeners find
    // none.
    selection_.Reset();
    EventExtensions::SafeInvoke(SelectionCleared);
}

ZS_REFLECT(SelectionManager) {
    using S = SelectionManager;
    type.Base<engine::Behaviour>()
        .Field("SelectionChanged", &S::SelectionChanged)
        .Field("ReSelected", &S::ReSelected)
        .Field("DeSelected", &S::DeSelected)
        .Field("SelectionCleared", &S::SelectionCleared)
        .Property("Selection", &S::Selection)
        .Method("Select", &S::Select)
        .Method("SelectOnce", &S::SelectOnce)
        .Method("ClearSelection", &S::ClearSelection);
}
