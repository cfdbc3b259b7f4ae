/*
 * Turns the held pointer's height on the screen into a water level and hands it to the waves in
 * each frame.
 */
#include "activities/surfingzize/WaveControl.h"

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

void WaveControl::Update() {
    if (!waves) return;
    float level = 0;
    if (engine::Input::GetMouseButton(0)) {
        const float height = static_cast<float>(std::max(engine::Screen::Height(), 1));
        // With a maxLevel of 0.3, holding at y 540 on a screen 1080 high gives 0.15; a pointer
        // outside the screen is clamped to its edges.
        level = std::clamp(engine::Input::MousePosition().y / height, 0.0f, 1.0f) * maxLevel;
    }
    waves->SetLevel(level);
}

ZS_REFLECT(WaveControl) {
    type.Base<engine::Behaviour>().Field("waves", &WaveControl::waves).Field("maxLevel", &WaveControl::maxLevel);
}
