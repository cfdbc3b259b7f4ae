// SelectionManager: holds one selected object and tells the scene when it changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "foundation/events/EventKinds.h"

class SelectionManager : public engine::Behaviour {
public:
    ZestLib::SceneObjectEvent SelectionChanged;
    ZestLib::SceneObjectEvent ReSelected;
    ZestLib::SceneObjectEvent DeSelected;
    engine::SceneEvent<> SelectionCleared;

    engine::SceneObject* Selection() const { return selection_.Get(); }
    void Select(engine::SceneObject* selected);
    /// Select, unless it is the current selection.
    void SelectOnce(engine::SceneObject* selected);
    void ClearSelection();

private:
    engine::Ref<engine::SceneObject> selection_;
};
