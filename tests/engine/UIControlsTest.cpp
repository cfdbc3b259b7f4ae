/*
 * Drives buttons, toggles, dropdowns, input fields and scroll controls with simulated pointer and
 * key input, then checks their states, tints, values and events. The fixture gives each test its
 * own world and UI scene, and places a control on an Image so that the pointer has something to
 * hit. Input set on the world takes effect when the world is stepped, so a test sets it, steps,
 * and only then looks at the result. Calls made directly on a control, such as Press or SetValue,
 * are checked without a step.
 */
#include "support/MathAsserts.h"
#include "support/UiScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scroll.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;
using testing_support::UiScene;

namespace {

// Compares with a tolerance because tints come out of float fades and multiplications.
bool SameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
           std::fabs(a.a - b.a) < 1e-3f;
}

class UIControls : public ::testing::Test {
protected:
    // The control goes on the object that already carries the Image. The button test depends on
    // this: it never sets a target graphic, yet expects to find one.
    template <class T> T* Control(const char* name, float x, float y, float w = 100, float h = 100) {
        auto* image = ui.Graphic<Image>(name, x, y, w, h);
        return image->Owner()->AddComponent<T>();
    }
    TestWorld w;
    // Built from w, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    UiScene ui{w};
};

TEST_F(UIControls, ButtonTintsThroughItsStatesWithFadeAndMultiplier) {
    auto* button = Control<Button>("b", 200, 200);
    Graphic* g = button->TargetGraphic();
    ASSERT_NE(g, nullptr);
    ColorBlock colors;
    colors.normalColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.highlightedColor = Color(0.4f, 0.4f, 0.4f, 1);
    colors.pressedColor = Color(0.2f, 0.2f, 0.2f, 1);
    colors.selectedColor = Color(0.3f, 0.3f, 0.3f, 1);
    colors.disabledColor = Color(0.1f, 0.1f, 0.1f, 0.5f);
    // The multiplier applies to alpha as well and the result is not clamped: 0.5 grey with alpha 1
    // becomes a tint of (1, 1, 1, 2).
    colors.colorMultiplier = 2;
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    w.Steps(10); // settle the fade to normal (the pointer is away)
    EXPECT_TRUE(SameColor(g->Tint(), Color(1, 1, 1, 2)));

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    w.MovePointer({250, 250});
    w.Step(0.05); // the event system runs first, so the fade has run 0.05 s of its 0.1 s
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_TRUE(SameColor(g->Tint(), Color::Lerp(Color(1, 1, 1, 2), Color(0.8f, 0.8f, 0.8f, 2), 0.5f)));
    w.PressPointer({250, 250});
    w.Steps(10);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_TRUE(SameColor(g->Tint(), Color(0.4f, 0.4f, 0.4f, 2)));
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(clicks, 1);
    // The pointer is still over the button, so Selected takes precedence over Highlighted after a
    // click.
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Selected);
    button->SetInteractable(false);
    w.Steps(10);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_TRUE(SameColor(g->Tint(), Color(0.2f, 0.2f, 0.2f, 1)));
    // Disabling a selected control also clears it from the event system.
    EXPECT_EQ(ui.events->CurrentSelectedObject(), nullptr);
}

TEST_F(UIControls, NonInteractableButtonIgnoresAPress) {
    auto* button = Control<Button>("b", 0, 0);
    button->SetInteractable(false);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    w.PressPointer({50, 50});
    w.Step();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    w.ReleasePointer();
    w.Step();
    // A press from code is refused just like one from the pointer.
    button->Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.events->CurrentSelectedObject(), nullptr);
    button->SetInteractable(true);
    button->Press();
    EXPECT_EQ(clicks, 1);
    // The button itself is still interactable here; a group on the same object is enough to block
    // it.
    button->Owner()->AddComponent<CanvasGroup>()->SetInteractable(false);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIControls, ToggleDropdownAndInputFieldRespondToClicks) {
    auto* toggle = Control<Toggle>("t", 0, 0);
    auto* check = ui.Graphic("check", 10, 10, 20, 20, toggle->Owner());
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    auto* dropdown = Control<Dropdown>("d", 200, 0);
    dropdown->AddOptions({"red", "green", "blue"});
    int chosen = -1;
    dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
    auto* field = Control<InputField>("f", 400, 0);
    field->SetCharacterLimit(3);
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });

    // Press and release are stepped separately so that the event system sees the button go down in
    // one frame and up in a later one.
    auto click = [&](Vector2 p) {
        w.PressPointer(p);
        w.Step();
        w.ReleasePointer();
        w.Step();
    };
    // The toggle starts on, so the first click switches it off and hides its check graphic.
    click({50, 50});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    click({50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    click({250, 50});
    EXPECT_TRUE(dropdown->IsExpanded());
    // Past the last option, so it is clamped to index 2, and the listener hears the clamped value.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dropdown->CaptionText(), "blue");

    click({450, 50});
    EXPECT_TRUE(field->IsFocused());
    field->SetText("h\xC3\xA9llo"); // the limit counts characters, not bytes
    EXPECT_EQ(field->Text(), "h\xC3\xA9l");
    click({50, 50}); // focus moves away
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "h\xC3\xA9l");
}

TEST_F(UIControls, FocusedInputFieldTakesTypedTextAndKeys) {
    auto* field = Control<InputField>("f", 0, 0);
    auto* other = Control<InputField>("g", 200, 0);
    std::vector<std::string> changes, ended;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    w.TypeText("no"); // not focused: ignored
    w.Step();
    EXPECT_EQ(field->Text(), "");

    // The text typed before focus is dropped, not saved up: after activation the field holds just
    // what is typed from here on.
    field->ActivateInputField();
    w.TypeText("ab\xC3\xA9\t"); // a tab is a key, not text
    w.Step();
    EXPECT_EQ(field->Text(), "ab\xC3\xA9");
    EXPECT_EQ(other->Text(), "");
    w.PressKey(KeyCode::Backspace); // removes the whole two-byte character
    w.Step();
    w.ReleaseKey(KeyCode::Backspace);
    w.Step();
    EXPECT_EQ(field->Text(), "ab");
    // Text and Return arrive in the same step. The character has to be taken before the key ends
    // the edit, or the final text would lack the c.
    w.TypeText("c");
    w.PressKey(KeyCode::Return);
    w.Step();
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_FALSE(field->IsFocused());
    // One change event per step that altered the text, not one per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab\xC3\xA9", "ab", "abc"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
}

TEST_F(UIControls, ScrollbarStepsAndDrag) {
    auto* bar = Control<Scrollbar>("bar", 0, 0, 200, 20);
    auto* handle = ui.Box("handle", 0, 0, 10, 10, bar->Owner())->GetComponent<RectTransform>();
    bar->SetHandleRect(handle);
    bar->SetSize(0.5f);
    bar->SetNumberOfSteps(5);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25. A handle of size 0.5 leaves
    // 0.5 to travel: it starts at 0.25 · 0.5 = 0.125 and ends at 0.625.
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.125f);
    EXPECT_FLOAT_EQ(handle->AnchorMax().x, 0.625f);
    ui.events->SetPixelDragThreshold(0);
    w.PressPointer({100, 10});
    w.Step();
    // The handle is 100 wide, so its centre can reach 150 at most; 190 is beyond that and gives
    // the full value.
    w.MovePointer({190, 10}); // the handle's centre follows: far right end
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

TEST_F(UIControls, ScrollRectNormalisedPositionsDragAndInertia) {
    auto* view = ui.Graphic<Image>("view", 0, 0, 100, 100);
    auto* scroll = view->Owner()->AddComponent<ScrollRect>();
    // The content is 300 taller than the view, with both tops at 100. Its bottom edge therefore
    // lies at -300 times the normalised position: 1 gives -300, 0.5 gives -150 and 0 gives 0.
    auto* content = ui.Box("content", 0, -300, 100, 400, view->Owner())->GetComponent<RectTransform>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    w.Step();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f); // top of the content shown
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->GetWorldCorners()[0].y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetWorldCorners()[0].y, -150, 1e-3f);

    // Drag down by 60 pixels over three frames, then let go: the content glides on and slows.
    w.PressPointer({50, 50});
    w.Step();
    for (float y : {30.0f, 10.0f, -10.0f}) {
        w.MovePointer({50, y});
        w.Step();
    }
    w.ReleasePointer();
    w.Step();
    const float released = content->GetWorldCorners()[0].y;
    EXPECT_LT(scroll->Velocity().y, 0);
    const float v0 = scroll->Velocity().y;
    w.Step();
    EXPECT_LT(content->GetWorldCorners()[0].y, released);
    // Both velocities are negative, so greater means slower.
    EXPECT_GT(scroll->Velocity().y, v0);
    w.Steps(600);
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
    EXPECT_NEAR(content->GetWorldCorners()[0].y, -300, 1e-3f); // held at the end, not past it
    EXPECT_NEAR(content->GetWorldCorners()[0].x, 0, 1e-3f);
}

} // namespace
