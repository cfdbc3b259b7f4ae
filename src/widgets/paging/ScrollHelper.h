// ScrollHelper: snaps scrolled content to a cell of an IScrollable, and checks the scroll set-up.
#pragma once

#include "widgets/paging/IScrollable.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scroll.h"

namespace Tessel::Tidbits {

enum class Margin { None = 0, HalfScreen = 1 };

/// The expected layout: `offsetter` (parent of `scrolledContent`) sits at minus half the scrollable's
/// size on each scrolling axis, `scrolledContent` at zero with the scrollable's size (plus the canvas
/// scaler's reference resolution with HalfScreen), and `scrollableGO` a direct child of it at minus
/// half its Normal size.
class ScrollHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::ScrollRect> scroller;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::RectTransform> offsetter;
    engine::Ref<engine::RectTransform> scrolledContent;
    engine::Ref<engine::SceneObject> scrollableGO;
    Fit fit = Fit::Normal;
    Margin margin = Margin::None;
    /// Whether Validate runs when the component wakes (authoring aid; scenes and tests may call it).
    bool runValidation = false;
    bool fixInvalidPositionsDuringValidation = true;
    engine::Vector2 SnapOffset{0, 0};

    /// The content's local position := the scrollable's snap offset for the cell + SnapOffset.
    void SnapToCell(int index);

    /// Runs every check in order, logging what it finds (and fixing it where it can, when asked);
    /// returns the number of problems found.
    int Validate();
    int ValidateCanvas();
    int ValidateScroller();
    int ValidateViewport();
    int ValidateOffsetter();
    int ValidateContent();
    int ValidateScrollable();

protected:
    void Awake() override;

private:
    IScrollable* Scrollable() const;
    int Error(const std::string& message);
    int Warning(const std::string& message);
    /// Checks one position or size value; fixes it through `set` when asked.
    template <class Set>
    int Expect(float actual, float expected, const std::string& what, Set set);
};

} // namespace Tessel::Tidbits
