// PagedNavigator: keeps exactly one child page active, or none, and knows when the last is reached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZestLib {

/// Cycles no page → first … last → no page. At start no page is active, so every child is hidden
/// until the first Goto or NextPage. Children's active states are set only where they differ.
class PagedNavigator : public engine::Behaviour {
public:
    engine::SceneObject* ActivePage() const { return activePage_.Get(); }
    /// Sibling index of the active page; -1 for none.
    int ActiveIndex() const;
    bool IsStarted() const { return isStarted_; }
    /// False until started; then whether the active page is the last child (true with no children).
    bool IsFinished() const;

    /// Clamped to -1 … child count; outside the children no page is active.
    void Goto(int pageIndex);
    void NextPage();
    void PriorPage();
    /// Nothing to undo at run time.
    void RecordUndo() {}

protected:
    void Awake() override { UpdateChildren(); }
    void Update() override { UpdateChildren(); }

private:
    void UpdateChildren();
    engine::Ref<engine::SceneObject> activePage_;
    bool isStarted_ = false;
};

} // namespace ZestLib
