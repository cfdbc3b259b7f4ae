// PageSlider: shows one child page at a time and tells each page's animator which way it was left.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

/// Marks a child of a PageSlider as one of its pages (added at start to every child not ignored).
class PageSliderElement : public engine::Behaviour {};
/// Keeps a child of a PageSlider out of its pages.
class PageSliderIgnore : public engine::Behaviour {};

/// Each page's animator gets the integer "DisplayState": 1 shown, 2 left behind moving forwards (to a
/// later sibling, or to no page), 0 left behind moving backwards. Pages left behind stay active so their
/// animators can play the way out. At most one page change happens per frame, in Update.
class PageSlider : public engine::Behaviour {
public:
    static constexpr const char* kDisplayState = "DisplayState";

    /// Given at start to every page animator that has no controller.
    std::shared_ptr<const engine::AnimatorController> defaultController;
    /// The page to show; changes are carried out in the next frame.
    engine::Ref<engine::SceneObject> activePage;
    bool defaultActiveToFirstChild = true;
    bool logChanges = false;
    /// The page shown until now.
    engine::Ref<engine::SceneObject> _priorActive;

    void SetActivePage(engine::SceneObject* page);
    /// The nearest later page; on the last page the active page stays.
    void NextPage();
    /// The nearest earlier page; on the first page the active page stays.
    void PriorPage();

protected:
    void Start() override;
    void Update() override;
};
