// The gallery's "Sparkles" panel played as a child would: a sparkle that loops on its own, and a button that
// shows a house's hint sparkles, a burst that fades and stops by itself.
#include "GalleryFixture.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class GallerySparkles : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Sparkles");
        world.Step();
    }
    engine::SceneObject* Stage(std::string_view name) { return StageObject("Sparkles", name); }
    engine::ParticleSystem* System(std::string_view name) {
        engine::SceneObject* o = Stage(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    bool Drawn(const engine::ParticleSystem* system) {
        std::vector<engine::DrawCall> calls;
        engine::NullRenderer::Collect(world.world(), calls);
        return std::any_of(calls.begin(), calls.end(), [&](const engine::DrawCall& c) { return c.renderer == system; });
    }
};

TEST_F(GallerySparkles, TheLoopingSparkleShowsWithThePanelAndKeepsItsShape) {
    engine::SceneObject* stage = world.world().FindObject("Sparkles stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->ActiveInHierarchy());
    engine::ParticleSystem* looping = System("Looping sparkle");
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(looping->GetSprite(), nullptr);
    EXPECT_EQ(looping->GetSprite()->Texture()->Name(), "Move_firefly"); // the sparkles picture
    ASSERT_NE(System("Building/Hint sparkles")->GetSprite(), nullptr);
    EXPECT_EQ(System("Building/Hint sparkles")->GetSprite()->Texture()->Name(), "Move_firefly");
    EXPECT_FALSE(System("Building/Hint sparkles")->IsPlaying()); // only on the button

    int fewest = 1000, most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        world.Step();
        if (frame < 90) continue; // filling up over the first lifetime
        fewest = std::min(fewest, looping->ParticleCount());
        most = std::max(most, looping->ParticleCount());
        for (const auto& p : looping->Particles()) {
            // Born within the disc, moving out at most speed × lifetime.
            ASSERT_LE(p.position.Magnitude(), 0.8f + 0.6f * 1.2f + 1e-3f);
            ASSERT_LE(p.color.a, 1.0f);
            ASSERT_LE(p.size, 0.45f + 1e-4f);
        }
    }
    // 14 a second living 1.2 s: about 17 at a time.
    EXPECT_GE(fewest, 14);
    EXPECT_LE(most, 18);
    EXPECT_TRUE(looping->IsEmitting());
    EXPECT_TRUE(Drawn(looping));

    ShowOnly("Shapes");
    world.Step();
    EXPECT_FALSE(stage->ActiveInHierarchy());
    EXPECT_FALSE(Drawn(looping));
}

TEST_F(GallerySparkles, TheHintButtonShowsABurstThatFadesAndStopsByItself) {
    engine::ParticleSystem* hint = System("Building/Hint sparkles");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(Drawn(hint));
    Tap(Find("Sparkles/Show hint"));
    EXPECT_TRUE(hint->IsPlaying());
    world.Step();
    EXPECT_GE(hint->ParticleCount(), 14); // the opening burst
    EXPECT_TRUE(Drawn(hint));

    int most = 0, frames = 0;
    float lastAlpha = 1;
    while (hint->IsPlaying() && frames < 600) {
        world.Step();
        ++frames;
        most = std::max(most, hint->ParticleCount());
        if (hint->ParticleCount() == 1) lastAlpha = hint->Particles()[0].color.a;
    }
    EXPECT_TRUE(hint->IsStopped());
    EXPECT_EQ(hint->ParticleCount(), 0);
    EXPECT_FALSE(Drawn(hint));
    // One second of emission, then the last particles live out their 0.9 s.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 120);
    EXPECT_LE(most, 14 + 16);
    EXPECT_LT(lastAlpha, 0.2f); // the last one had faded almost out

    // A second tap plays it again.
    Tap(Find("Sparkles/Show hint"));
    world.Step();
    EXPECT_TRUE(hint->IsEmitting());
    EXPECT_GE(hint->ParticleCount(), 14);
}

TEST_F(GallerySparkles, TheHintIsDrawnInYellowAroundTheHouse) {
    std::string why;
    auto gl = MakeOffscreen(why);
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    auto yellowPixels = [&] {
        gl->Draw(world.world());
        auto frame = gl->renderer.ReadPixels(0, 0, gl->width, gl->height);
        const engine::Vector2 at = ScreenPoint(Stage("Building/Hint sparkles"));
        int n = 0;
        for (int y = static_cast<int>(at.y) - 150; y < at.y + 150; ++y)
            for (int x = static_cast<int>(at.x) - 150; x < at.x + 150; ++x) {
                if (x < 0 || y < 0 || x >= gl->width || y >= gl->height) continue;
                const engine::Color32 c(frame->GetPixel(x, y));
                n += c.r > 200 && c.g > 150 && c.r - c.b > 90;
            }
        return n;
    };
    const int before = yellowPixels(); // the house's own window
    Tap(Find("Sparkles/Show hint"));
    world.Steps(6);
    EXPECT_GT(yellowPixels(), before + 300);
}

} // namespace
