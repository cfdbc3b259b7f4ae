// An offscreen OpenGL renderer over a TestWorld, with a camera seeing one world unit per pixel.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Offscreen.h"
#include "support/GlProcess.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {

class GlScene : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        // Mesa's software rasteriser draws on this thread: no driver threads are left running at exit,
        // where the leak checker stops every thread.
        setenv("LP_NUM_THREADS", "0", 0);
        MarkGlProcess();
        std::string why;
        context = engine::gl::OffscreenContext::Shared(&why);
        if (!context) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        ASSERT_TRUE(renderer->Ok());
        target = std::make_unique<engine::gl::Framebuffer>(kSize, kSize);
        ASSERT_TRUE(target->Complete());
        engine::Screen::SetSize(kSize, kSize);
        auto* cam = w.Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kSize / 2.0f); // one unit a pixel, the origin at the centre
        camera->SetBackgroundColor(engine::Color::Blue());
    }

    void TearDown() override {
        target.reset();
        renderer.reset();
    }

    /// A square sprite of `size` units filled with one colour.
    static std::shared_ptr<engine::Sprite> Square(float size, engine::Color color = engine::Color::White()) {
        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        texture->Fill(color);
        texture->Apply();
        return engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4 / size);
    }

    engine::SpriteRenderer* AddSprite(std::string name, engine::Vector2 at, float size, engine::Color tint,
                                      engine::SceneObject* parent = nullptr) {
        auto* o = w.Create(std::move(name), parent);
        o->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(Square(size));
        r->SetColor(tint);
        return r;
    }

    /// A screen-overlay canvas (one unit a pixel from the bottom left) and a square rect on it covering
    /// [x, x + size] by [y, y + size] in screen pixels.
    engine::SceneObject* OverlayCanvas();
    engine::SceneObject* ScreenSquare(engine::SceneObject* canvas, float x, float y, float size);

    /// Steps one frame, draws it and reads it back.
    std::shared_ptr<engine::Texture2D> Frame() {
        w.Step();
        renderer->Render(w.world(), kSize, kSize, target->Id());
        return renderer->ReadPixels(0, 0, kSize, kSize);
    }

    /// The pixel at world (x, y) (one unit a pixel, the origin at the centre).
    static engine::Color32 At(const engine::Texture2D& frame, int x, int y) {
        return engine::Color32(frame.GetPixel(x + kSize / 2, y + kSize / 2));
    }

    /// The pixel at screen (x, y), from the bottom left.
    static engine::Color32 Color32Of(const engine::Texture2D& frame, int x, int y) { return engine::Color32(frame.GetPixel(x, y)); }

    TestWorld w;
    engine::gl::OffscreenContext* context = nullptr;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::gl::Framebuffer> target;
    engine::Camera* camera = nullptr;
};

inline engine::SceneObject* GlScene::OverlayCanvas() {
    auto* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

inline engine::SceneObject* GlScene::ScreenSquare(engine::SceneObject* canvas, float x, float y, float size) {
    auto* o = w.Create("square", canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({size, size});
    rt->SetPosition(engine::Vector3(x + size / 2, y + size / 2, 0));
    return o;
}

/// Colours match within a step of rounding.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance && d(actual.b, expected.b) <= tolerance &&
        d(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
                                         << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << "," << int(expected.a) << ")";
}

} // namespace testing_support
