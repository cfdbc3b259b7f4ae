// The garage preview played headless: the garage follows the shown car, a change of wheels and colour is
// saved to the fake cloud and shown again after a restart, the camera zooms and returns, and the avatar panel.
#include "hub/rewards/RewardFixture.h"

#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/ColorStructExtentions.h"
#include "hub/avatar/AvatarData.h"
#include "hub/avatar/AvatarDataManager.h"
#include "hub/avatar/CarData.h"
#include "hub/avatar/UserCarDataManager.h"
#include "hub/avatar/ZestRideLogic.h"
#include "learning/service/ArtifactManager.h"
#include "widgets/selection/DiscreteSlider.h"
#include "widgets/selection/MutuallyExclusiveItem.h"
#include "widgets/selection/MutuallyExclusiveSet.h"

using namespace reward_fixture;
using Tessel::Tidbits::MutuallyExclusiveSet;

namespace {

// Plays the garage against a fake cloud, with one student logged in, and compares three places:
// the selected items on the screen, the car or avatar objects, and the JSON stored on the server.
// Opening the scene waits until both the car and avatar records have arrived, so the tests start
// from loaded data. Taps change the objects, Save sends them to the cloud, and a restart drops the
// cache to prove that the values come back from there. The last test stands apart and only
// instantiates the garage template in a bare world.
const std::string kCars(UserCarDataManager::kArtifact);
const std::string kAvatar(AvatarDataManager::kArtifact);

class PreviewGarage : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The login comes before the scene is opened, because the records awaited there are this
        // student's.
        LogIn(kAda);
        Open();
    }
    /// Loads the preview and waits for both records.
    void Open() {
        ASSERT_TRUE(world->LoadScene("Preview_Garage"));
        world.Step();
        // The records arrive over several frames, so this polls both managers. Going on after only
        // one had arrived would let a test read defaults in place of stored values.
        ASSERT_TRUE(world.StepUntil([] {
            return UserCarDataManager::Instance()->IsDataRecieved() && AvatarDataManager::Instance()->IsDataRecieved();
        }));
        world.Step();
        for (const auto& entry : world.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        // Emptying the log after the error check lets a test look only at what its own actions
        // write.
        world.ClearLog();
    }
    /// The app stops and starts again: the scene goes, the cache too, and the records are read from the server.
    void Restart() {
        ZestLib::ArtifactManager::Instance()->ResetCache();
        Open();
    }
    engine::SceneObject* Find(const std::string& path) { return world->FindObject("ZestRide")->Find(path); }
    engine::SceneObject* Item(const std::string& set, const std::string& name) { return Find("Garage Screen/" + set + "/Page/" + name); }
    std::string Selected(const std::string& set) {
        auto* current = Find("Garage Screen/" + set)->GetComponent<MutuallyExclusiveSet>()->currentlySelected();
        // An empty name stands for a set with nothing selected, so a comparison fails with a
        // readable message rather than a null dereference.
        return current ? current->Owner()->Name() : std::string();
    }
    CarData* ByName(const std::string& name) {
        for (CarData* car : world->FindObject("ZestRide")->GetComponentsInChildren<CarData>(true))
            if (car->Owner()->Name() == name) return car;
        return nullptr;
    }
    engine::Json ServerCars() {
        const auto text = cloud.Artifact(kAda, kCars);
        // With no record stored yet this gives a null value, not an object. The first test relies
        // on that to wait until the default has been saved.
        return text ? engine::Json::parse(*text) : engine::Json();
    }
};

// The items of the Colors set are named by the text form of their colour, so a colour converted
// this way can be compared with the selected item's name.
const std::string kDefaultPaint = ZestRideLogic::ColorText(CarData::kDefaultColor);
// This is the same colour as #3366CCFF in the saved record: 0.2 × 255 = 51 = 33 hex, 0.4 × 255 =
// 102 = 66 hex, and 0.8 × 255 = 204 = CC hex.
const std::string kBlue = "RGBA(0.200, 0.400, 0.800, 1.000)";

TEST_F(PreviewGarage, AChangeOfWheelsAndColourIsSavedAndShownAgainAfterARestart) {
    // The default car is shown with its own items.
    EXPECT_EQ(Selected("Colors"), kDefaultPaint);
    EXPECT_EQ(Selected("Wheels"), "Regular");
    EXPECT_EQ(Selected("Flags"), "Heart") << "no antenna: the first flag";
    // The default has to reach the server before anything is changed, so that the later wait for
    // Donut sees a real update of an existing record.
    ASSERT_TRUE(world.StepUntil([&] { return ServerCars().is_object(); })) << "the default was not stored";

    ASSERT_TRUE(world.Tap(Item("Wheels", "Donut")));
    ASSERT_TRUE(world.Tap(Item("Colors", kBlue)));
    EXPECT_EQ(ByName("LadyBug")->Wheels, "Donut");
    world.Steps(2); // the binding writes the name, the setter shows it the frame after
    const auto& wheel = ByName("LadyBug")->Owner()->Find("Wheel Front")->GetComponent<engine::SpriteRenderer>()->GetSprite();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Texture()->Name(), "Wheel_Donut");
    EXPECT_EQ(ZestRideLogic::ColorText(ByName("LadyBug")->Color), kBlue);
    EXPECT_EQ(ByName("LadyBug")->Owner()->GetComponent<engine::SpriteRenderer>()->GetColor(), ByName("LadyBug")->Color);
    ASSERT_TRUE(world.Tap(Find("Garage Screen/Save")));
    // The record files the car under the lower-case key "ladybug", although its object is named
    // LadyBug.
    ASSERT_TRUE(world.StepUntil([&] { return ServerCars()["CarCustomizations"]["ladybug"]["Wheels"] == "Donut"; }));
    EXPECT_EQ(ServerCars()["CarCustomizations"]["ladybug"]["ColorHTML"], "#3366CCFF");

    Restart();
    EXPECT_EQ(ByName("LadyBug")->Wheels, "Donut");
    world.Steps(2);
    // The front wheel was checked before the restart and the back one is checked here, so between
    // them both are shown to take the sprite.
    EXPECT_EQ(ByName("LadyBug")->Owner()->Find("Wheel Back")->GetComponent<engine::SpriteRenderer>()->GetSprite()->Texture()->Name(),
              "Wheel_Donut");
    EXPECT_EQ(Selected("Wheels"), "Donut");
    EXPECT_EQ(Selected("Colors"), kBlue);
}

TEST_F(PreviewGarage, ALockedCarLeavesTheSetsAloneAndAnUnknownValueFallsBackToTheFirstItem) {
    auto* logic = world->FindObject("ZestRide")->GetComponent<ZestRideLogic>();
    auto* slider = Find("Cars/Carousel")->GetComponent<DiscreteSlider>();
    // The locked truck gets a value that does exist in the Wheels set. If the refresh looked at
    // locked cars, the selection would move from Regular to Pizza.
    ByName("FarmTruck")->Wheels = "Pizza";
    slider->SetCurrentSelection(ByName("FarmTruck")->Owner()->GetTransform());
    logic->RefreshSelectedItems();
    EXPECT_EQ(Selected("Wheels"), "Regular") << "a locked car changed the sets";

    slider->SetCurrentSelection(ByName("LadyBug")->Owner()->GetTransform());
    // Pizza matches an item of its set and Rainbow matches none, so a single refresh runs both the
    // normal path and the fallback.
    ByName("LadyBug")->Wheels = "Pizza";
    ByName("LadyBug")->Trail = "Rainbow";
    // The counts below are exact, so lines left by the earlier refresh must go first.
    world.ClearLog();
    logic->RefreshSelectedItems();
    EXPECT_EQ(Selected("Wheels"), "Pizza");
    EXPECT_EQ(Selected("Trails"), "Dust");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Choose Pizza"), 1);
    // Falling back selects Dust without the usual "Choose" line. The warning that names the
    // unknown value is the only trace of it expected here.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Choose Dust"), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Rainbow"), 1);
}

TEST_F(PreviewGarage, TheCameraReachesTheFlagAndReturnsInSixTenthsOfASecond) {
    engine::SceneObject* cameraObject = Find("Garage Camera");
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    // The starting position and size are read before the first tap, since the way back is measured
    // against them.
    const engine::Vector3 home = cameraObject->GetTransform()->Position();
    const float homeSize = camera->OrthographicSize();
    const engine::Vector3 flag = ByName("LadyBug")->Owner()->Find("Flag")->GetTransform()->Position();

    ASSERT_TRUE(world.Tap(Find("Garage Screen/Look At Flag")));
    // Thirty-six steps of 0.6 / 36 make one sixtieth of a second each and 0.6 seconds together.
    world.Steps(36, 0.6 / 36); // the tap's release frame already ran one step
    const engine::Vector3 at = cameraObject->GetTransform()->Position();
    // The camera stops beside the flag, 0.4 to the right and 0.3 below, and keeps its own depth.
    // Taking the flag's depth would break the check on z.
    EXPECT_NEAR(at.x, flag.x + 0.4f, 1e-3);
    EXPECT_NEAR(at.y, flag.y - 0.3f, 1e-3);
    EXPECT_FLOAT_EQ(at.z, home.z);
    EXPECT_NEAR(camera->OrthographicSize(), 1.4f, 1e-4);

    ASSERT_TRUE(world.Tap(Find("Garage Screen/Look At Car")));
    world.Steps(36, 0.6 / 36);
    EXPECT_NEAR(cameraObject->GetTransform()->Position().x, home.x, 1e-3);
    EXPECT_NEAR(camera->OrthographicSize(), homeSize, 1e-4);
}

TEST_F(PreviewGarage, TheAvatarPanelPaintsSavesAndHides) {
    engine::SceneObject* avatarObject = world->FindObject("Avatar");
    auto* avatar = avatarObject->GetComponent<AvatarData>();
    ASSERT_TRUE(world.Tap(avatarObject->Find("Paint")));
    EXPECT_EQ(ColorStructExtentions::Serialize(avatar->Color1), "#339966FF");
    // The colour is checked on the data and again on the head's image, as the data could change
    // without being painted.
    EXPECT_EQ(ColorStructExtentions::Serialize(avatarObject->Find("Head")->GetComponent<engine::Image>()->GetColor()), "#339966FF");
    ASSERT_TRUE(world.Tap(avatarObject->Find("Save")));
    ASSERT_TRUE(world.StepUntil([&] { return cloud.Artifact(kAda, kAvatar).has_value(); }));
    EXPECT_EQ(engine::Json::parse(*cloud.Artifact(kAda, kAvatar))["Color1"], "#339966FF");

    ASSERT_TRUE(world.Tap(avatarObject->Find("Hide")));
    // Hiding is judged by a fully transparent colour, not by an inactive object. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(avatarObject->Find("Color2")->GetComponent<engine::Image>()->GetColor(), (engine::Color{0, 0, 0, 0}));
}

TEST(ZestRideTemplate, LoadsWithoutProblems) {
    testing_support::TestWorld w;
    engine::SceneObject* garage = engine::scene::InstantiateTemplate(w.world(), "ZestRide");
    ASSERT_NE(garage, nullptr);
    // One step lets the new objects run their first frame, so that errors raised there are in the
    // log before it is read.
    w.Step();
    EXPECT_NE(garage->GetComponent<ZestRideLogic>(), nullptr);
    for (const auto& entry : w.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

} // namespace
