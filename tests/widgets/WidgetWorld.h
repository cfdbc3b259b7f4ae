// A headless world seen by an orthographic main camera: 1000 × 1000 pixels over 10 × 10 world units, so
// a world point (x, y) lies at pixel (500 + 100x, 500 + 100y).
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

namespace widgets_test {

struct WidgetWorld {
    testing_support::TestWorld w;
    engine::Camera* camera = nullptr;

    WidgetWorld() {
        engine::Screen::SetSize(1000, 1000);
        auto* o = w.Create("Main Camera");
        o->SetTag(engine::Camera::kMainTag);
        o->GetTransform()->SetPosition({0, 0, -10});
        camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
    }

    static engine::Vector2 Pixel(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }

    /// Press at a world point, one frame, release, one frame.
    void TapAt(float x, float y) {
        w.PressPointer(Pixel(x, y));
        w.Step();
        w.ReleasePointer();
        w.Step();
    }
};

} // namespace widgets_test
