// The small display components: sizing a collider to its sprite, the back side's sorting order, the pause
// overlay's stretch, the camera snapshot (sizes, failures, and its pixels drawn offscreen) and the window switch.
#include "widgets/layout/BoxColliderSizer.h"
#include "widgets/layout/PauseOverlayAspectRatio.h"
#include "widgets/layout/Snapshot.h"
#include "widgets/layout/SpriteBacksideSort.h"
#include "widgets/layout/WindowMod.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/RenderOnce.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/CanvasScaler.h"

#include "support/GlScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::TestWorld;

namespace {

/// Installs a drawing backend for the test's length.
struct ScopedBackend {
    // The backend is global, so at most one of these should exist at a time.
    explicit ScopedBackend(engine::RenderOnce::Backend b) { engine::RenderOnce::SetBackend(std::move(b)); }
    // The installed functions capture locals of the test by reference, so the backend has to be
    // emptied before those go out of scope.
    ~ScopedBackend() { engine::RenderOnce::SetBackend({}); }
};

// The texture is 4 pixels wide, so 4 / units pixels per unit gives a sprite of the wanted size:
// for 2 units that is 2 pixels per unit, and 4 / 2 = 2.
std::shared_ptr<engine::Sprite> Square(float units) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->Apply();
    return engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4 / units);
}

} // namespace

TEST(BoxColliderSizer, TheColliderTakesTheSpritesDrawnSize) {
    TestWorld w;
    auto* o = w.Create("card");
    // The sprite itself is one unit square, so the expected collider size of 2 by 3 comes from
    // this scale alone.
    o->GetTransform()->SetLocalScale({2, 3, 1});
    o->AddComponent<engine::SpriteRenderer>()->SetSprite(Square(1));
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    o->AddComponent<ZestLib::BoxColliderSizer>();
    w.Step();
    EXPECT_EQ(box->Size(), (engine::Vector2{2, 3}));
    // Without a sprite renderer nothing happens.
    auto* bare = w.Create("bare");
    auto* bareBox = bare->AddComponent<engine::BoxCollider2D>();
    bare->AddComponent<ZestLib::BoxColliderSizer>();
    w.Step();
    // The collider keeps the size of 1 by 1 that it was created with.
    EXPECT_EQ(bareBox->Size(), (engine::Vector2{1, 1}));
}

TEST(SpriteBacksideSort, TheBackShowsStrictlyBetweenNinetyAndTwoHundredSeventyDegrees) {
    TestWorld w;
    auto* o = w.Create("card");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingOrder(4);
    auto* sort = o->AddComponent<SpriteBacksideSort>();
    sort->backSideSortOrder = -2;
    // Both limits count as the front, and −100 is the same turn as 260, so it shows the back. The
    // front cases that follow back ones also check that the sprite's first order, 4, was
    // remembered and comes back.
    const struct {
        float yaw;
        bool back;
    } cases[] = {{90, false}, {91, true}, {180, true}, {269, true}, {270, false}, {0, false}, {-100, true}};
    for (const auto& c : cases) {
        o->GetTransform()->SetEulerAngles({0, c.yaw, 0});
        w.Step();
        EXPECT_EQ(sort->isTurnedY, c.back) << c.yaw;
        EXPECT_EQ(sprite->SortingOrder(), c.back ? -2 : 4) << c.yaw;
    }
}

TEST(PauseOverlayAspectRatio, TheOverlayIsStretchedToTheScreensAspectUnlessEitherIsFlat) {
    using P = PauseOverlayAspectRatio;
    // The screen is wider than the overlay, 1.778 against 1.333, so x grows by their ratio of
    // 1.333 and y stays.
    EXPECT_EQ(P::CoverScale({1, 1, 1}, {1600, 900}, {400, 300}), (engine::Vector3{(16.f / 9) / (4.f / 3), 1, 1}));
    // Here the screen is the narrower one, so y grows instead. The starting scale is multiplied
    // and not replaced: 2 × 1.333 = 2.667.
    EXPECT_EQ(P::CoverScale({1, 2, 1}, {400, 300}, {1600, 900}), (engine::Vector3{1, 2 * (16.f / 9) / (4.f / 3), 1}));
    // A zero height or width would end in a division by zero, so the scale is returned unchanged.
    for (auto [screen, rect] : {std::pair<engine::Vector2, engine::Vector2>{{800, 0}, {400, 300}},
                                {{800, 600}, {400, 0}},
                                {{800, 600}, {0, 300}}})
        EXPECT_EQ(P::CoverScale({1, 1, 1}, screen, rect), engine::Vector3::One());

    TestWorld w;
    // The screen size is global and is set before the component starts and reads it.
    engine::Screen::SetSize(1600, 900);
    auto* o = w.Create("overlay");
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({400, 300});
    o->AddComponent<PauseOverlayAspectRatio>();
    w.Step();
    EXPECT_FLOAT_EQ(rect->LocalScale().x, (16.f / 9) / (4.f / 3));
}

TEST(Snapshot, TheRenderTextureCoversTheViewportAndTheCaptureComesAtTheEndOfTheFrame) {
    int fw = 0, fh = 0;
    // The texture is made large enough for the viewport's part of it to have the wanted size: 300
    // / 0.5 = 600 wide and 400 / 1 = 400 high.
    ASSERT_TRUE(Snapshot::RenderSize({0, 0, 0.5f, 1}, 300, 400, fw, fh));
    EXPECT_EQ(fw, 600);
    EXPECT_EQ(fh, 400);
    // A viewport without width or height would need a division by zero, so the size is refused.
    EXPECT_FALSE(Snapshot::RenderSize({0, 0, 0, 1}, 300, 400, fw, fh));
    EXPECT_FALSE(Snapshot::RenderSize({0, 0, 1, 0}, 300, 400, fw, fh));
    EXPECT_FALSE(Snapshot::RenderSize({0, 0, 0.01f, 1}, 300, 400, fw, fh)); // 30000 pixels wide

    TestWorld w;
    auto* o = w.Create("camera");
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetViewportRect({0.5f, 0, 0.5f, 1});
    camera->SetBackgroundColor(engine::Color::Red());
    auto* snapshot = o->AddComponent<Snapshot>();
    int drawn = 0;
    engine::Vector2Int drawnSize;
    ScopedBackend backend([&](const engine::World&, engine::Camera& c, engine::RenderTexture& t) {
        ++drawn;
        drawnSize = {t.Width(), t.Height()};
        t.Clear(c.BackgroundColor());
    });
    std::shared_ptr<engine::Texture2D> got;
    snapshot->OnSnapshotReady.AddListener([&](const std::shared_ptr<engine::Texture2D>& t) { got = t; });
    // This texture is made active so that the test can tell whether each path, failing ones
    // included, puts back what was active before.
    engine::RenderTexture before(2, 2);
    engine::RenderTexture::SetActive(&before);
    snapshot->TakeSnapshot();
    // Drawing happens within the call, but the pixels are read at the end of the frame, which is
    // why there is no texture until after the step.
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(drawnSize, (engine::Vector2Int{600, 400}));
    EXPECT_EQ(got, nullptr);
    w.Step();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Width(), 300);
    EXPECT_EQ(got->Height(), 400);
    EXPECT_EQ(got->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(engine::Color32(got->GetPixel(10, 10)), engine::Color32(engine::Color::Red()));
    EXPECT_EQ(snapshot->Texture(), got);
    EXPECT_EQ(engine::RenderTexture::Active(), &before);

    // Failures capture nothing and leave the active render texture alone.
    got.reset();
    // A zero width makes RenderSize fail, so the attempt ends with one logged error and before the
    // active texture is changed.
    camera->SetViewportRect({0, 0, 0, 1});
    snapshot->TakeSnapshot();
    w.Step();
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "nothing is captured"), 1);
    auto* plain = w.Create("no camera")->AddComponent<Snapshot>();
    plain->TakeSnapshot();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "No screenshot camera specified"), 1);
    // Gone before the read: the active render texture comes back all the same.
    camera->SetViewportRect({0, 0, 1, 1});
    snapshot->TakeSnapshot();
    // Between the drawing and the read the snapshot's own texture is active, and that is the state
    // in which the object is destroyed next.
    EXPECT_NE(engine::RenderTexture::Active(), &before);
    // The pending read will not happen, so the component has to put the active texture back as it
    // is torn down. The step after it checks that no late read delivers a picture or changes it
    // again.
    w->DestroyImmediate(o);
    EXPECT_EQ(engine::RenderTexture::Active(), &before);
    w.Step();
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(engine::RenderTexture::Active(), &before);
    // The local texture is about to go out of scope, and the global pointer must not be left
    // referring to it.
    engine::RenderTexture::SetActive(nullptr);
}

// Uses a scene with a real renderer, so these tests check the pixels and not just the sizes and
// order of calls.
class SnapshotDrawn : public testing_support::GlScene {};

TEST_F(SnapshotDrawn, TheLeftHalfViewportIsReadFromARenderTextureTwiceItsWidth) {
    // The camera is drawn by the fixture's renderer into the snapshot's own texture.
    ScopedBackend backend([this](const engine::World& world, engine::Camera& c, engine::RenderTexture& t) {
        renderer->RenderCamera(world, c, t);
    });
    camera->SetViewportRect({0, 0, 0.5f, 1});
    AddSprite("red", {0, 0}, 8, engine::Color::Red());
    auto* snapshot = camera->Owner()->AddComponent<Snapshot>();
    snapshot->applyTransparent = true;
    std::shared_ptr<engine::Texture2D> got;
    snapshot->OnSnapshotReady.AddListener([&](const std::shared_ptr<engine::Texture2D>& t) { got = t; });
    // One frame runs first, so the sprite and the snapshot have started before the picture is
    // taken.
    w.Step();
    snapshot->TakeSnapshot();
    w.Step();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->Width(), 300);
    ASSERT_EQ(got->Height(), 400);
    // The camera's whole view lies in the texture: the sprite in its middle, the background round it.
    EXPECT_TRUE(testing_support::Near(engine::Color32(got->GetPixel(150, 200)), {255, 0, 0, 255}));
    // The two samples lie 5 pixels in from opposite corners of the 300 by 400 picture. A read that
    // was shifted, or that covered too much of the 600 pixel wide texture, would upset the centre
    // or one of these.
    EXPECT_TRUE(testing_support::Near(engine::Color32(got->GetPixel(5, 5)), {0, 0, 255, 255}));
    EXPECT_TRUE(testing_support::Near(engine::Color32(got->GetPixel(295, 395)), {0, 0, 255, 255}));
}

TEST(WindowMod, APressTurnsTheArrowThenSwitchesTheScreenMode) {
    TestWorld w;
    // The screen mode is global, so it is set here and not left to whatever an earlier test chose.
    engine::Screen::SetFullScreen(false);
    auto* canvas = w.Create("canvas");
    // The fractions show how the size is rounded: 1024.7 becomes 1024 and not 1025.
    canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1024.7f, 768.2f});
    auto* button = w.Create("window button", canvas);
    button->AddComponent<engine::RectTransform>();
    auto* arrowObject = w.Create("arrow", button);
    arrowObject->AddComponent<engine::RectTransform>();
    auto* arrow = arrowObject->AddComponent<engine::SvgImage>();
    auto* mod = button->AddComponent<WindowMod>();
    mod->ArrowIcon = arrow;
    // Awake is called directly, after the arrow was assigned, so the arrow's angle for windowed
    // mode can be read before a frame has run.
    mod->Awake();
    EXPECT_NEAR(arrowObject->GetTransform()->LocalEulerAngles().z, 180, 1e-3);
    w.Step();
    EXPECT_FALSE(button->ActiveSelf()); // hidden at the start; scenes show it
    mod->ShowWindowControlButton(true);
    EXPECT_TRUE(button->ActiveSelf());

    // HandleFrame stands for a press. The wanted mode flips at once, while the screen itself waits
    // until the arrow has finished turning.
    mod->HandleFrame();
    EXPECT_TRUE(mod->doFullScreen);
    w.Steps(3);
    EXPECT_FALSE(engine::Screen::FullScreen()); // still turning
    // Eight frames in all are enough for the turn. The arrow comes to rest at 1 degree and not at
    // 0, and the screen switches to the whole part of the canvas's reference size.
    w.Steps(5);
    EXPECT_NEAR(arrowObject->GetTransform()->LocalEulerAngles().z, 1, 1e-3);
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::Width(), 1024);
    EXPECT_EQ(engine::Screen::Height(), 768);

    // The second press runs the same course the other way: the arrow returns to 180 degrees and
    // the window comes back.
    mod->HandleFrame();
    EXPECT_FALSE(mod->doFullScreen);
    w.Steps(8);
    EXPECT_NEAR(arrowObject->GetTransform()->LocalEulerAngles().z, 180, 1e-3);
    EXPECT_FALSE(engine::Screen::FullScreen());
}
