/*
 * Toggles full screen from a button whose arrow shows the current mode. A press records the wanted
 * mode, turns the arrow, and switches the screen once the turn is complete. Going to full screen
 * takes its resolution from the canvas scaler above.
 */
#include "widgets/layout/WindowMod.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasScaler.h"

void WindowMod::Awake() {
    // Matches the arrow to the mode the program starts in: 0 degrees in full screen, 180 in a
    // window.
    if (auto* arrow = ArrowIcon.Get()) arrow->Owner()->GetTransform()->SetLocalEulerAngles({0, 0, engine::Screen::FullScreen() ? 0.f : 180.f});
}

void WindowMod::ShowWindowControlButton(bool isShow) { Owner()->SetActive(isShow); }

void WindowMod::HandleFrame() {
    // Read once at the press and captured below, so the turn and the switch that follows it act on
    // the same mode.
    const bool fromFullScreen = engine::Screen::FullScreen();
    doFullScreen = !fromFullScreen;
    // The switch happens after the turn, when this component may already be gone; the reference
    // then makes it do nothing.
    engine::Ref<WindowMod> self(this);
    auto done = [self, fromFullScreen] {
        if (WindowMod* w = self.Get()) fromFullScreen ? w->MiniFrame() : w->MaxFrame();
    };
    auto* arrow = ArrowIcon.Get();
    // With no arrow there is no turn to wait for, so the mode switches at once.
    if (!arrow) {
        done();
        return;
    }
    // 1 degree, not 0, so that the turn back goes the same way round.
    engine::TweenRunner::Of(*Owner()->GetWorld())
        .RotateLocal(arrow->Owner(), {0, 0, fromFullScreen ? 180.f : 1.f}, kTurnSeconds)
        .OnComplete(done);
}

void WindowMod::MaxFrame() {
    const auto* scaler = Owner()->GetComponentInParent<engine::CanvasScaler>(true);
    if (!scaler) {
        engine::Debug::LogWarning("WindowMod has no canvas scaler above it: full screen at the current size", this);
        engine::Screen::SetFullScreen(true);
        return;
    }
    const engine::Vector2 size = scaler->ReferenceResolution();
    engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), true);
}

void WindowMod::MiniFrame() { engine::Screen::SetFullScreen(false); }

ZS_REFLECT(WindowMod) {
    type.Base<engine::Behaviour>()
        .Field("ArrowIcon", &WindowMod::ArrowIcon)
        .Field("doFullScreen", &WindowMod::doFullScreen)
        .Method("ShowWindowControlButton", &WindowMod::ShowWindowControlButton)
        .Method("HandleFrame", &WindowMod::HandleFrame)
        .Method("MaxFrame", &WindowMod::MaxFrame)
        .Method("MiniFrame", &WindowMod::MiniFrame);
}
