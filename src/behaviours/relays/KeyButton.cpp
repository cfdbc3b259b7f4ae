/*
 * Lets a key stand in for a click on the button beside it. The button is looked up once in Awake,
 * and each update then tests the key, the screen position and the button in that order. The
 * position is worked out only on a frame where the key is released.
 */
#include "behaviours/relays/KeyButton.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"

void KeyButton::Awake() { button_ = GetComponent<engine::Button>(); }

bool KeyButton::OnScreen() const {
    const engine::Vector3 world = Owner()->GetTransform()->Position();
    // On an overlay canvas the position is already in screen pixels; elsewhere the main camera projects it.
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    engine::Vector3 p = world;
    // The root canvas decides, since this object may sit under a nested one.
    if (!canvas || canvas->RootCanvas()->RenderMode() != engine::CanvasRenderMode::ScreenSpaceOverlay) {
        const engine::Camera* camera = engine::Camera::Main();
        // Without a main camera there is no projection, so the object counts as off screen and the
        // key does nothing.
        if (!camera) return false;
        p = camera->WorldToScreenPoint(world);
    }
    // On a screen 1920 wide, x = 0 and x = 1920 are both outside.
    return p.x > 0 && p.y > 0 && p.x < static_cast<float>(engine::Screen::Width()) && p.y < static_cast<float>(engine::Screen::Height());
}

void KeyButton::Update() {
    if (!engine::Input::GetKeyUp(key) || !OnScreen()) return;
    if (engine::Button* b = button_.Get()) b->onClick.InvokeUnguarded();
}

ZS_REFLECT(KeyButton) {
    type.Base<engine::Behaviour>().Field("key", &KeyButton::key).Property("Button", &KeyButton::Button);
}
