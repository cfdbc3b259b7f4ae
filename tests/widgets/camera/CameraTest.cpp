// Cameras and layout fitted to the screen: the follow camera, the hijacking cameras and their counter,
// pixel-perfect size, aspect, the big-picture grid, letter nudges and stretching.
#include "widgets/camera/AspectRatioMatcher.h"
#include "widgets/camera/BigPictureLayout.h"
#include "widgets/camera/CameraMainCollection.h"
#include "widgets/camera/CenterInCamera.h"
#include "widgets/camera/CenterLetterInBox.h"
#include "widgets/camera/FollowCameraTag.h"
#include "widgets/camera/MainCameraHijack.h"
#include "widgets/camera/Stretch.h"
#include "widgets/camera/UPixelPerfectCamera.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/values/ListValue.h"
#include "scripting/templates/TemplateBinding.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {
// The tag is set before the camera component is added, so anything that reacts to the new camera
// already finds it on the object. Pass false for a camera that must not count as a main one.
engine::Camera* MakeCamera(TestWorld& world, std::string name, bool mainTag = true) {
    engine::SceneObject* o = world.Create(std::move(name));
    if (mainTag) o->SetTag(engine::Camera::kMainTag);
    return o->AddComponent<engine::Camera>();
}
} // namespace

// The registered camera is shared static state, and adding the component updates it at once,
// without a frame. The later camera wins, and the conflict is logged once.
TEST(FollowCameraTag, ASecondCameraLogsAndTakesOver) {
    TestWorld world;
    engine::Camera* first = MakeCamera(world, "Follow 1");
    first->Owner()->AddComponent<FollowCameraTag>();
    EXPECT_EQ(FollowCameraTag::Camera(), first);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    engine::Camera* second = MakeCamera(world, "Follow 2");
    second->Owner()->AddComponent<FollowCameraTag>();
    EXPECT_EQ(FollowCameraTag::Camera(), second);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "more than one Camera tagged as the follow camera"), 1);
    world->Destroy(second->Owner());
    world.Step();
    // The first camera still exists but is not put back: once the registered one is gone, the
    // answer is null until another tag registers.
    EXPECT_EQ(FollowCameraTag::Camera(), nullptr);
}

// The first hijacked camera keeps a counter of the others that have taken over from it. Each
// newcomer lowers it by one and each one disabled raises it again; the first camera's object is
// inactive while the counter is below zero.
TEST(MainCameraHijack, TheNewestCameraIsMainAndTheFirstComesBackWhenTheOthersGo) {
    TestWorld world;
    engine::Camera* first = MakeCamera(world, "First");
    first->Owner()->AddComponent<engine::AudioListener>();
    auto* original = first->Owner()->AddComponent<MainCameraHijack>();
    EXPECT_EQ(MainCameraHijack::OriginalMain(), original);
    // The next line dereferences the listener, so a null here has to end the test.
    ASSERT_NE(MainCameraHijack::StandAloneListener(), nullptr);
    EXPECT_EQ(MainCameraHijack::StandAloneListener()->Owner()->Name(), "AudioListener");
    // The camera's own listener is gone only after a frame has passed, so the check has to wait
    // for one.
    world.Step();
    EXPECT_EQ(first->GetComponent<engine::AudioListener>(), nullptr) << "only the stand-alone listener hears";

    engine::Camera* second = MakeCamera(world, "Second");
    auto* hijack2 = second->Owner()->AddComponent<MainCameraHijack>();
    engine::Camera* third = MakeCamera(world, "Third");
    auto* hijack3 = third->Owner()->AddComponent<MainCameraHijack>();
    // Two newcomers bring the counter from 0 to -2. It is read from the original because that
    // component holds the count for all of them.
    EXPECT_EQ(original->activeCounter, -2);
    EXPECT_FALSE(first->Owner()->ActiveSelf());

    third->Owner()->GetTransform()->SetPosition({3, 4, -10});
    world.Step();
    // The listener follows the newest camera, which has just been moved to x = 3, and catches up
    // with it during the frame.
    EXPECT_EQ(MainCameraHijack::StandAloneListener()->Owner()->GetTransform()->Position().x, 3);

    struct Step {
        MainCameraHijack* disable;
        int counter;
        bool firstOn;
    };
    // Disabling the third camera gives -2 + 1 = -1, so the first stays off because the second is
    // still in charge. Disabling the second gives 0 and switches the first on. Both effects are
    // immediate, without a frame in between.
    for (const Step& s : {Step{hijack3, -1, false}, Step{hijack2, 0, true}}) {
        s.disable->Owner()->SetActive(false);
        EXPECT_EQ(original->activeCounter, s.counter);
        EXPECT_EQ(first->Owner()->ActiveSelf(), s.firstOn);
    }
    world.Step();
    EXPECT_EQ(engine::Camera::Main(), first);
}

TEST(MainCameraHijack, ACameraWithoutTheMainTagIsRetaggedWithAnError) {
    TestWorld world;
    engine::Camera* camera = MakeCamera(world, "Untagged", false);
    camera->Owner()->AddComponent<MainCameraHijack>();
    EXPECT_TRUE(camera->Owner()->CompareTag(engine::Camera::kMainTag));
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "wasn't tagged as a MainCamera"), 1);
    // The error continues on a second line with the object's full path, which lets a reader of the
    // log find the camera to retag.
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "be on the lookout.\n" + camera->Owner()->FullPath()), 1);
}

TEST(CameraMainCollection, ACanvasOwnUiCameraGivesWayToTheMainOne) {
    TestWorld world;
    engine::Camera* main = MakeCamera(world, "Main");
    engine::Camera* ui = MakeCamera(world, "UI camera", false);
    engine::SceneObject* o = world.Create("Canvas");
    // The object is kept inactive during assembly, so the collection component starts only when
    // the canvas already has its render mode and its own camera. Started earlier, it would find no
    // UI camera to replace.
    o->SetActive(false);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(ui);
    o->AddComponent<CameraMainCollection>();
    o->SetActive(true);
    // The swap happens on activation itself, whereas the camera that was replaced disappears only
    // with the next frame.
    EXPECT_EQ(canvas->WorldCamera(), main);
    world.Step();
    EXPECT_EQ(world->FindObject("UI camera"), nullptr);
}

TEST(ScreenFit, PixelPerfectSizeAndAspectFollowTheScreen) {
    struct Case {
        int width, height;
        float pixelsToUnits;
        float size, yScale;
    };
    // The size is half the screen height divided by pixelsToUnits: 1080 / 2 / 100 = 5.4 and 1920 /
    // 2 / 50 = 19.2. Zero cannot be divided by, and the size is then 5. The y scale is height over
    // width, so 1080 / 1920 = 0.5625.
    for (const Case& c : {Case{1920, 1080, 100, 5.4f, 0.5625f}, Case{1080, 1920, 50, 19.2f, 1920 / 1080.f},
                          Case{1920, 1080, 0, 5, 0.5625f}}) {
        TestWorld world;
        engine::Screen::SetSize(c.width, c.height);
        engine::SceneObject* o = world.Create("Fit");
        // Keeps the components from starting before pixelsToUnits has been assigned; activation
        // afterwards starts them with the case's value.
        o->SetActive(false);
        auto* camera = o->AddComponent<engine::Camera>();
        o->AddComponent<UPixelPerfectCamera>()->pixelsToUnits = c.pixelsToUnits;
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<AspectRatioMatcher>();
        o->SetActive(true);
        world.Step();
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.size) << c.width << " x " << c.height;
        const engine::Vector3 s = o->GetTransform()->LocalScale();
        EXPECT_FLOAT_EQ(s.x, 1);
        EXPECT_FLOAT_EQ(s.y, c.yScale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(s.z, 1);
    }
}

TEST(BigPictureLayout, ColumnsAndCellsFollowTheItemCount) {
    struct Case {
        int items, columns;
        float width, height;
    };
    const engine::Vector2 reference{1920, 1080};
    // The cell heights derive from 880, which is the reference height less 200: four items get 880
    // / 2 = 440, five and six get 880 / 3. The widths are either 1820, the reference width less
    // 100, or 960, half of it. An empty list is laid out like a single item.
    for (const Case& c : {Case{0, 3, 1820, 880}, Case{1, 3, 1820, 880}, Case{2, 2, 960, 880}, Case{3, 3, 1820, 880},
                          Case{4, 2, 960, 440}, Case{5, 3, 960, 880 / 3.f}, Case{6, 3, 960, 880 / 3.f}}) {
        const auto cells = BigPictureLayout::For(c.items, reference);
        EXPECT_EQ(cells.columns, c.columns) << c.items;
        EXPECT_FLOAT_EQ(cells.size.x, c.width) << c.items;
        EXPECT_FLOAT_EQ(cells.size.y, c.height) << c.items;
    }
}

TEST(BigPictureLayout, ReadsTheBoundListAndTheParentsScaler) {
    TestWorld world;
    engine::SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // The reference resolution sits on the parent canvas, not on the grid, so the layout has to
    // look upwards for it. It matches the one used in the table test, which makes the same numbers
    // apply.
    canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1920, 1080});
    auto* list = world.Create("Pictures")->AddComponent<ZestLib::ListValue>();
    list->SetFromStringList({"cat", "dog", "frog", "bug", "hat", "sun"});
    world.Step();
    engine::SceneObject* o = world.Create("Grid", canvas);
    o->AddComponent<engine::RectTransform>();
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    // The layout is given no item count of its own; the binding on the same object leads it to the
    // list.
    o->AddComponent<ZestLib::TemplateBinding>()->source.Reset(list);
    auto* layout = o->AddComponent<BigPictureLayout>();
    layout->UpdateLayout();
    EXPECT_EQ(grid->GetConstraint(), engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->ConstraintCount(), 3);
    // Six items give 880 / 3, about 293.33.
    EXPECT_NEAR(grid->CellSize().y, 293.33f, 0.01f);
    list->SetFromStringList({"cat", "dog", "frog", "bug"});
    world.Step();
    // With four items left, a second call has to replace the earlier result completely: two
    // columns instead of three, and 960 by 440 cells.
    layout->UpdateLayout();
    EXPECT_EQ(grid->ConstraintCount(), 2);
    EXPECT_FLOAT_EQ(grid->CellSize().x, 960);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 440);
}

TEST(CenterLetterInBox, TallAndLowLettersMoveAndJGetsItsSize) {
    struct Case {
        const char* text;
        float dy;
        int fontSize;
    };
    // Only a text of exactly one letter is treated, so "yy" stays put although "y" moves. A font
    // size of 0 in the table means that the mesh's size is left as it was; "j" alone receives
    // letterJSize, and it is not shifted.
    for (const Case& c : {Case{"y", 5, 0}, Case{"t", -3, 0}, Case{"A", 0, 0}, Case{"yy", 0, 0}, Case{"j", 0, 40}}) {
        TestWorld world;
        engine::SceneObject* o = world.Create("Letter");
        o->AddComponent<engine::RectTransform>();
        auto* mesh = o->AddComponent<engine::TextMesh>();
        mesh->SetText(c.text);
        auto* box = o->AddComponent<CenterLetterInBox>();
        // The offsets are subtracted from y, so -5 raises the "y" by 5 and 3 lowers the "t" by 3.
        box->offsetUp = -5;
        box->offsetDown = 3;
        box->letterJSize = 40;
        box->RefreshCenter();
        EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().y, c.dy) << c.text;
        EXPECT_EQ(mesh->FontSize(), c.fontSize) << c.text;
        // The shift starts from the current position and not from a remembered one, so "y" ends at
        // 10 after two calls. A caller has to refresh once per letter.
        box->RefreshCenter();
        EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().y, 2 * c.dy) << c.text << ": each call shifts again";
    }
}

TEST(Stretch, ScalesFromTheRememberedOrTheCurrentScale) {
    TestWorld world;
    engine::SceneObject* o = world.Create("Band");
    // Set before the component is added, because the scale at that time is the one it remembers.
    o->GetTransform()->SetLocalScale({2, 3, 7});
    auto* stretch = o->AddComponent<Stretch>();
    stretch->StretchHorizontal(2);
    stretch->StretchHorizontal(2);
    // By default each call builds on the current scale, so x goes from 2 to 4 to 8.
    EXPECT_EQ(o->GetTransform()->LocalScale(), (engine::Vector3{8, 3, 7}));
    stretch->modifyOriginal = true;
    stretch->Scale(0.5f);
    // With modifyOriginal the remembered 2 and 3 are halved, not the current 8 and 3. The z value
    // is not touched by any of these calls.
    EXPECT_EQ(o->GetTransform()->LocalScale(), (engine::Vector3{1, 1.5f, 7}));
    stretch->StretchVertical(2);
    // Only the stretched axis returns to the remembered scale: y becomes 3 * 2 = 6, not 1.5 * 2,
    // while x keeps its current 1.
    EXPECT_EQ(o->GetTransform()->LocalScale(), (engine::Vector3{1, 6, 7}));
}

TEST(CenterInCamera, RecentresAndScalesWithTheCameraSize) {
    TestWorld world;
    engine::Camera* camera = MakeCamera(world, "Camera");
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);
    engine::SceneObject* overlay = world.Create("Overlay");
    overlay->GetTransform()->SetLocalScale({2, 2, 1});
    overlay->GetTransform()->SetLocalPosition({5, 5, 5});
    overlay->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    auto* center = world.Create("Centre")->AddComponent<CenterInCamera>();
    center->_states.Reset(overlay->GetTransform());
    center->_camera.Reset(camera);
    center->positionOffset = {0, 1, 0};
    // Gives the component a frame with the overlay's initial scale in place before it is asked to
    // centre anything.
    world.Step();
    center->Center();
    // The second call must change nothing. At camera size 10 the factor is 2, so the scale goes
    // from (2, 2, 1) to (4, 4, 2); if the calls compounded, it would be (8, 8, 4).
    center->Center();
    // The offset replaces the earlier position of (5, 5, 5) instead of being added to it.
    EXPECT_EQ(overlay->GetTransform()->LocalPosition(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(overlay->GetTransform()->LocalScale(), (engine::Vector3{4, 4, 2}));
    EXPECT_NEAR(overlay->GetTransform()->LocalEulerAngles().z, 0, 1e-4);
}
