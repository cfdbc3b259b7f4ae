// PageEvents: a page's own events when a PageSlider shows or leaves it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PageEvents : public engine::Behaviour {
public:
    engine::SceneEvent<> activated;
    engine::SceneEvent<> deactivated;

    /// Whether the slider shows this page (set by the slider).
    bool ActiveSelf() const { return activeSelf_; }
    /// ActiveSelf here and on every PageEvents of the active parents.
    bool IsActiveInHierarchy() const;

private:
    friend class PageSlider;
    bool activeSelf_ = false;
};
