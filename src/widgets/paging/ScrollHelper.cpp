/*
 * Moves scrolled content to a chosen cell and compares a scroll view's hierarchy, positions and
 * sizes with what its IScrollable reports. Each check returns a count of problems and Validate
 * adds them up, so a check stays quiet about a missing reference that another check already
 * reports. Expected values come from the scrollable's dimensions, and numeric mismatches go
 * through one helper that logs them and, when fixing is on, writes the expected value back.
 */
#include "widgets/paging/ScrollHelper.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"

#include <fmt/format.h>

namespace Tessel::Tidbits {
namespace {

std::string Num(float v) { return fmt::format("{}", v); }

} // namespace

// Validation on waking can move and resize objects as well as log, because fixing is on by
// default.
void ScrollHelper::Awake() {
    if (runValidation) Validate();
}

IScrollable* ScrollHelper::Scrollable() const {
    auto* o = scrollableGO.Get();
    if (!o) return nullptr;
    // IScrollable is found by casting each component in turn, so when the object has several, the
    // first one wins.
    for (auto& c : o->Components())
        if (auto* s = dynamic_cast<IScrollable*>(c.get())) return s;
    return nullptr;
}

// Places the content directly, without animation, and sets its local z to 0. With a ScrollableGrid
// of 3 columns and 100 by 50 cells, index 4 gives (-100, 50) before SnapOffset is added.
// ValidateContent expects a zero position, so running it with fixing on after such a snap moves
// the content back.
void ScrollHelper::SnapToCell(int index) {
    auto* content = scrolledContent.Get();
    auto* scrollable = Scrollable();
    if (!content || !scrollable) {
        engine::Debug::LogError("ScrollHelper: SnapToCell needs a scrolledContent and a scrollable.", this);
        return;
    }
    const engine::Vector2 p = scrollable->GetSnapOffset(index) + SnapOffset;
    content->SetLocalPosition({p.x, p.y, 0});
}

// Returns 1 so that callers can log a problem and add it to their count in one expression.
int ScrollHelper::Error(const std::string& message) {
    engine::Debug::LogError(message, this);
    return 1;
}

int ScrollHelper::Warning(const std::string& message) {
    engine::Debug::LogWarning(message, this);
    return 1;
}

// A corrected value still counts as a problem, so the result tells what was found and not what is
// left; a second run shows the state after fixing. The comparison is approximate to let float
// rounding pass.
template <class Set>
int ScrollHelper::Expect(float actual, float expected, const std::string& what, Set set) {
    if (engine::Mathf::Approximately(actual, expected)) return 0;
    Error("Expected " + what + " " + Num(expected) + " but it was " + Num(actual));
    if (fixInvalidPositionsDuringValidation) {
        set(expected);
        engine::Debug::Log("Fixed", this);
    }
    return 1;
}

int ScrollHelper::Validate() {
    return ValidateCanvas() + ValidateScroller() + ValidateViewport() + ValidateOffsetter() + ValidateContent() +
           ValidateScrollable();
}

// Without a canvas nothing else here can be checked, so that alone is reported; otherwise the
// three checks are independent and can add up to 3.
int ScrollHelper::ValidateCanvas() {
    auto* c = canvas.Get();
    if (!c) return Error("ScrollHelper needs a canvas");
    int problems = 0;
    if (!c->Owner()->GetComponent<engine::CanvasScaler>()) problems += Error("canvas needs a CanvasScaler.");
    if (!c->WorldCamera()) problems += Error("canvas is missing a camera.");
    if (c->RenderMode() != engine::CanvasRenderMode::ScreenSpaceCamera)
        problems += Warning("canvas.renderMode should be ScreenSpaceCamera.");
    return problems;
}

int ScrollHelper::ValidateScroller() {
    auto* s = scroller.Get();
    if (!s) return Error("ScrollHelper needs a scroller");
    if (auto* c = canvas.Get()) {
        // Only the first ScrollRect counts, looked for on the canvas object and then among its
        // children, so a scroller that comes second under the same canvas is reported too.
        auto* first = c->Owner()->GetComponent<engine::ScrollRect>();
        if (!first) first = c->Owner()->GetComponentInChildren<engine::ScrollRect>(true);
        if (first != s) return Error("scroller must be on or under the canvas.");
    }
    return 0;
}

int ScrollHelper::ValidateViewport() {
    auto* v = viewport.Get();
    if (!v) return Error("ScrollHelper needs a viewport");
    // A missing scroller is passed over here because ValidateScroller reports it.
    if (auto* s = scroller.Get(); s && s->Viewport() != v) return Error("viewport not assigned to scroller.");
    return 0;
}

int ScrollHelper::ValidateOffsetter() {
    auto* o = offsetter.Get();
    if (!o) return Error("ScrollHelper needs an offsetter.");
    auto* s = scroller.Get();
    auto* scrollable = Scrollable();
    // Both are reported by their own checks; without them there is no expected position to compare
    // with.
    if (!s || !scrollable) return 0;
    // Half the size, negated: a ScrollableGrid of 3 columns and 2 rows with 100 by 50 cells
    // measures 300 by 100 under Normal, so the offsetter belongs at (-150, -50).
    const engine::Vector2 expected = scrollable->GetDimensions(fit) * -0.5f;
    int problems = 0;
    const engine::Vector3 p = o->LocalPosition();
    if (s->Horizontal()) {
        // The setter reads the position afresh and replaces one axis, so fixing x and then y keeps
        // both corrections.
        problems += Expect(p.x, expected.x, "offsetter x position to be", [o](float x) {
            auto q = o->LocalPosition();
            o->SetLocalPosition({x, q.y, q.z});
        });
    } else if (p.x != 0) {
        // An offset on an axis that does not scroll may be intended, so it is counted as a warning
        // and the position stays as it is.
        problems += Warning("Horizontal scrolling is off but offsetter has an x value ");
        engine::Debug::Log("Not fixed.", this);
    }
    if (s->Vertical()) {
        problems += Expect(p.y, expected.y, "offsetter y position to be", [o](float y) {
            auto q = o->LocalPosition();
            o->SetLocalPosition({q.x, y, q.z});
        });
    } else if (p.y != 0) {
        problems += Warning("Vertical scrolling is off but offsetter has a y value ");
        engine::Debug::Log("Not fixed.", this);
    }
    return problems;
}

int ScrollHelper::ValidateContent() {
    auto* content = scrolledContent.Get();
    if (!content) return Error("ScrollHelper needs a scrolledContent");
    int problems = 0;
    // Parentage is only reported, as no check here changes the hierarchy.
    if (!offsetter || content->Owner()->Parent() != offsetter->Owner())
        problems += Error("scrolledContent must be the direct child of offsetter");
    if (content->LocalPosition() != engine::Vector3()) {
        problems += Error("scrolledContent should have a zero local position.");
        if (fixInvalidPositionsDuringValidation) {
            content->SetLocalPosition({});
            engine::Debug::Log("Fixed", this);
        }
    }
    auto* c = canvas.Get();
    auto* scaler = c ? c->Owner()->GetComponent<engine::CanvasScaler>() : nullptr;
    if (margin == Margin::HalfScreen && c && !scaler)
        problems += Error("canvas must have a CanvasScaler for OverscrollMode.HalfScreen");
    auto* s = scroller.Get();
    auto* scrollable = Scrollable();
    // The size check needs all three, and returning here keeps the problems already counted.
    if (!c || !s || !scrollable) return problems;
    engine::Vector2 expected = scrollable->GetDimensions(fit);
    // HalfScreen adds one full reference resolution, which is half a screen at either end: 300 by
    // 100 with a reference of 800 by 600 becomes 1100 by 700.
    if (margin == Margin::HalfScreen && scaler) expected = expected + scaler->ReferenceResolution();
    const engine::Vector2 size = content->SizeDelta();
    // Only scrolling axes are compared; the size on the other axis is left to the layout.
    if (s->Horizontal())
        problems += Expect(size.x, expected.x, "scrolledContent width of", [content](float w) {
            content->SetSizeDelta({w, content->SizeDelta().y});
        });
    if (s->Vertical())
        problems += Expect(size.y, expected.y, "scrolledContent height of", [content](float h) {
            content->SetSizeDelta({content->SizeDelta().x, h});
        });
    return problems;
}

int ScrollHelper::ValidateScrollable() {
    auto* o = scrollableGO.Get();
    auto* scrollable = Scrollable();
    if (!o || !scrollable) return Error("ScrollHelper needs a scrollable");
    int problems = 0;
    if (!scrolledContent || o->Parent() != scrolledContent->Owner())
        problems += Error("scrollable must be the direct child of scrolledContent");
    // This is only a warning, and the position checks below still run.
    if (o->GetComponent<engine::RectTransform>())
        problems += Warning("An IScrollable using a RectTransform is not expected. You probably don't need ScrollHelper.");
    if (!scroller) return problems;
    engine::Transform* t = o->GetTransform();
    // Uses Normal whatever `fit` says, and checks both axes even if only one scrolls. With 3 by 2
    // cells of 100 by 50 and a fit of Point, the offsetter is expected at (-100, -25) but the
    // scrollable still at (-150, -50).
    const engine::Vector2 expected = scrollable->GetDimensions(Fit::Normal) * -0.5f;
    const engine::Vector3 p = t->LocalPosition();
    problems += Expect(p.x, expected.x, "Scrollable x position to be", [t](float x) {
        auto q = t->LocalPosition();
        t->SetLocalPosition({x, q.y, q.z});
    });
    problems += Expect(p.y, expected.y, "Scrollable y position to be", [t](float y) {
        auto q = t->LocalPosition();
        t->SetLocalPosition({q.x, y, q.z});
    });
    return problems;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Fit) {
    type.Enum("Normal", Tessel::Fit::Normal).Enum("Point", Tessel::Fit::Point).Enum("ChildPoints", Tessel::Fit::ChildPoints);
}

ZS_REFLECT(Tessel::Tidbits::Margin) {
    type.Enum("None", Tessel::Tidbits::Margin::None).Enum("HalfScreen", Tessel::Tidbits::Margin::HalfScreen);
}

// Of the partial checks only the canvas and scroller ones are registered by name; the others are
// reached by name through Validate.
ZS_REFLECT(Tessel::Tidbits::ScrollHelper) {
    using T = Tessel::Tidbits::ScrollHelper;
    type.Base<engine::Behaviour>()
        .Field("canvas", &T::canvas)
        .Field("scroller", &T::scroller)
        .Field("viewport", &T::viewport)
        .Field("offsetter", &T::offsetter)
        .Field("scrolledContent", &T::scrolledContent)
        .Field("scrollableGO", &T::scrollableGO)
        .Field("fit", &T::fit)
        .Field("margin", &T::margin)
        .Field("runValidation", &T::runValidation)
        .Field("fixInvalidPositionsDuringValidation", &T::fixInvalidPositionsDuringValidation)
        .Field("SnapOffset", &T::SnapOffset)
        .Method("SnapToCell", &T::SnapToCell)
        .Method("Validate", &T::Validate)
        .Method("ValidateCanvas", &T::ValidateCanvas)
        .Method("ValidateScroller", &T::ValidateScroller);
}
