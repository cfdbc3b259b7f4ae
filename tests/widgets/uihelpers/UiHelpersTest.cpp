// The aspect-ratio switch, the button colour helper and the conditional press target.
#include "widgets/uihelpers/AspectRatioHandler.h"
#include "widgets/uihelpers/ButtonHelper.h"
#include "widgets/uihelpers/ClickTarget.h"

#include "foundation/values/BoolValue.h"
#include "scripting/conditions/ValueConditions.h"

#include "support/TestWorld.h"

#include "engine/camera/Screen.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Fitters.h"

#include <gtest/gtest.h>

#include <optional>

using engine::AspectRatioFitter;

namespace {

// Builds small scenes in a TestWorld and checks three UI components through the state they leave
// on their neighbours. The aspect-ratio cases read back a scaler and a fitter, the colour test
// compares a button's colour block across frames, and the press test counts event callbacks. Each
// scenario starts from a new world, and component order matters because several expectations run
// straight after AddComponent, with no frame stepped in between.
TEST(AspectRatioSwitch, AWiderScreenMatchesHeightAndWithoutAFitterTheScalerAlwaysMatchesWidth) {
    using Mode = AspectRatioFitter::AspectMode;
    // An empty fitterRatio means no fitter is added. The match field is checked only in rows with
    // a scaler and mode only in rows with a fitter, so the other value in such a row is a filler.
    struct Case {
        int width, height;
        bool scaler;
        std::optional<float> fitterRatio;
        float match;
        Mode mode;
    };
    // With a fitter of 1.5, 2000x1000 gives 2.0, which is wider, so match is 1; 1000x1000 gives
    // 1.0, so match is 0.
    const Case cases[] = {
        {2000, 1000, true, std::nullopt, 0, Mode::None},
        {2000, 1000, true, 1.5f, 1, Mode::HeightControlsWidth},
        {1000, 1000, true, 1.5f, 0, Mode::WidthControlsHeight},
        {1500, 1000, false, 1.5f, 0, Mode::WidthControlsHeight}, // equal is not wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " fitter " << c.fitterRatio.value_or(0));
        testing_support::TestWorld w;
        engine::Screen::SetSize(c.width, c.height);
        engine::SceneObject* o = w.Create("Canvas");
        engine::CanvasScaler* scaler = c.scaler ? o->AddComponent<engine::CanvasScaler>() : nullptr;
        // Starts at neither 0 nor 1, so either expected value proves that the handler wrote it.
        if (scaler) scaler->SetMatchWidthOrHeight(0.5f);
        AspectRatioFitter* fitter = c.fitterRatio ? o->AddComponent<AspectRatioFitter>() : nullptr;
        if (fitter) fitter->SetAspectRatio(*c.fitterRatio);
        o->AddComponent<AspectRatioHandler>();
        if (scaler) {
            EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
        }
        if (fitter) {
            EXPECT_EQ(fitter->GetAspectMode(), c.mode);
        }
    }
}

TEST(ButtonColours, TheHighlightLastsWhileAskedForAndOtherStatesForOneFrame) {
    testing_support::TestWorld w;
    auto* button = w.Create("Button")->AddComponent<engine::Button>();
    // A copy taken before the helper exists, used as the reference for both the forced colours and
    // the restored block.
    const engine::ColorBlock own = button->Colors();
    auto* helper = button->Owner()->AddComponent<ButtonHelper>();
    auto all = [&](engine::Color c) {
        const engine::ColorBlock& b = button->Colors();
        return b.normalColor == c && b.highlightedColor == c && b.pressedColor == c && b.disabledColor == c &&
               b.selectedColor == own.selectedColor && b.fadeDuration == own.fadeDuration;
    };
    w.Step();
    helper->doHighlightState = true;
    w.Step();
    EXPECT_TRUE(all(own.highlightedColor));
    // The flag is cleared first, otherwise the highlight would still be asked for in the next
    // frame. The pressed colours must show at once, before any step.
    helper->doHighlightState = false;
    helper->SetToPressedState();
    EXPECT_TRUE(all(own.pressedColor));
    w.Step();
    EXPECT_EQ(button->Colors(), own);

    auto* lone = w.Create("Lone")->AddComponent<ButtonHelper>();
    // Two frames plus a direct call must still log the error exactly once.
    w.Steps(2);
    lone->SetToHighlightState();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Lone: A ButtonHelper is attached, but no Button is attached."), 1);
}

TEST(ClickTargets, APressRaisesOnClickUnlessAConditionChildIsUnmet) {
    testing_support::TestWorld w;
    engine::PointerEventData press;
    int clicks = 0, wrong = 0;
    auto count = [&](ClickTarget* t) {
        t->onClick.AddListener([&] { ++clicks; });
        t->onClickIncorrect.AddListener([&] { ++wrong; });
    };

    auto* plain = w.Create("Plain")->AddComponent<ClickTarget>();
    count(plain);
    plain->OnPointerDown(press);
    EXPECT_EQ(clicks, 1);

    engine::SceneObject* guarded = w.Create("Guarded");
    auto* flag = guarded->AddComponent<ZestLib::BoolValue>();
    auto* condition = w.Create("Open", guarded)->AddComponent<ZestLib::BoolValueCondition>();
    condition->target = flag;
    auto* target = guarded->AddComponent<ClickTarget>();
    // Both targets share the counters, so clicks is already 1 here. The blocked press must leave
    // it there for the later check to reach 2.
    count(target);
    EXPECT_TRUE(condition->IsWaiting());
    target->OnPointerDown(press);
    EXPECT_EQ(wrong, 1);
    flag->Set();
    target->OnPointerDown(press);
    EXPECT_EQ(clicks, 2);
    // Disabling the target must also stop the condition on its child from waiting.
    target->SetEnabled(false);
    EXPECT_FALSE(condition->IsWaiting());
}

} // namespace
