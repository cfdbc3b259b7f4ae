// The gallery's "Pause" panel played as a child would: Pause freezes its branch (sound, video, colour
// machine, timeline, the wave button's command) and Resume brings it back; the item holder parks fruit
// in three places and brings a chosen one forward.
#include "GalleryFixture.h"

#include "widgets/holder/ItemHolderLogic.h"
#include "widgets/pause/PauseManager.h"

#include "foundation/commands/CommandSink.h"
#include "scripting/statemachine/StateMachine.h"
#include "video/VideoHelper.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/text/Text.h"

#include <string>

using engine::PlayState;

// Drives the "Pause" panel with pointer presses and reads the outcome from the components
// themselves. SetUp opens the panel, looks up the parts that Pause has to freeze and waits for the
// video, so both tests begin with it playing. Running() and Lit() condense the state of the branch
// for the first test, while the second works mostly on the separate world-space stage reached
// through Stage(). Reading a text with TextOf() moves the world on by a frame, so it is not a free
// look.
class GalleryPause : public GalleryFixture {
protected:
    engine::AudioSource* sound = nullptr;
    Tessel::Tidbits::VideoHelper* video = nullptr;
    ZestLib::StateMachine* colours = nullptr;
    engine::PlayableDirector* timeline = nullptr;

    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Pause");
        world.Step();
        sound = Panel("Branch/Sound")->GetComponent<engine::AudioSource>();
        video = Panel("Branch/Display")->GetComponent<Tessel::Tidbits::VideoHelper>();
        colours = Panel("Branch/Colours")->GetComponent<ZestLib::StateMachine>();
        timeline = Panel("Branch/Timeline")->GetComponent<engine::PlayableDirector>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
        // four pointers without checking them again.
        ASSERT_TRUE(sound && video && colours && timeline);
        ASSERT_TRUE(world.StepUntil([&] { return video->IsPlaying(); }, 30, 0.05));
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Pause/" + std::string(path)); }
    engine::SceneObject* Stage(std::string_view path) { return world.world().FindObject("Pause stage")->Find(path); }
    std::string TextOf(std::string_view path) {
        world.Step(); // bindings copy values into the texts each frame
        return Panel(path)->GetComponent<engine::Text>()->GetText();
    }
    /// The swatch the colour machine shows.
    std::string Lit() {
        // Joins the names of the active swatches: one lit swatch gives its own name, two at once
        // give a joined name, none gives an empty string. Comparing the strings therefore notices
        // a change in the whole set.
        std::string lit;
        for (auto& swatch : Panel("Branch/Light")->Children())
            if (swatch->ActiveSelf()) lit += swatch->Name();
        return lit;
    }
    bool Running() {
        return sound->IsPlaying() && video->IsPlaying() && !colours->Paused() && timeline->State() == PlayState::Playing &&
               Panel("Branch/Wave")->ActiveSelf();
    }
};

TEST_F(GalleryPause, PauseFreezesTheBranchAndResumeBringsItBack) {
    EXPECT_TRUE(Running());
    const std::string before = Lit();
    // Steps run at about 60 a second, so 70 of them last a little over one second, enough for a
    // colour change.
    world.Steps(70); // the machine steps a colour each second
    EXPECT_NE(Lit(), before);

    Tap(Panel("Pause"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    auto* service = Panel("Pause service")->GetComponent<ZestLib::PauseManager>();
    // The sound, the video, the wave sink, the colour machine and the timeline.
    EXPECT_EQ(service->PendingResumes(), 5);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_TRUE(colours->Paused());
    EXPECT_EQ(timeline->State(), PlayState::Paused);
    EXPECT_FALSE(Panel("Branch/Wave")->ActiveSelf()); // its command lost its only sink
    // Both readings are taken after Pause has acted. The 150 steps that follow would cover about
    // two and a half colour changes and move the timeline on, so a part still running would show
    // up.
    const std::string frozen = Lit();
    const double at = timeline->Time();
    world.Steps(150);
    EXPECT_EQ(Lit(), frozen);
    EXPECT_EQ(timeline->Time(), at);
    EXPECT_EQ(TextOf("Unit"), ""); // nobody is logged in

    Tap(Panel("Resume"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Resuming must use up the five entries counted above; one left over would mean a part that
    // was never brought back.
    EXPECT_EQ(service->PendingResumes(), 0);
    // The parts need not all be back in the frame of the tap, so this waits for them together
    // before measuring progress.
    ASSERT_TRUE(world.StepUntil([&] { return Running(); }, 30, 0.05));
    world.Steps(70);
    EXPECT_NE(Lit(), frozen);
    EXPECT_GT(timeline->Time(), at);
    for (const auto& entry : world.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

TEST_F(GalleryPause, FruitIsParkedInThreePlacesAndAChosenOneComesForward) {
    auto* holder = Stage("Holder")->GetComponent<ItemHolderLogic>();
    ASSERT_NE(holder, nullptr);
    // Four spawns for three places: the extra one shows that the holder still keeps three. The
    // steps after each tap give the fruit time to reach its place before the next arrives.
    for (int i = 0; i < 4; ++i) {
        Tap(Panel("Spawn"));
        world.Steps(70);
    }
    EXPECT_EQ(TextOf("Holder events"), "placed");
    ASSERT_EQ(holder->_heldObjects.size(), 3u);
    // The order matters here: held object i is compared with child i of Places, so fruit parked in
    // the right spots but listed in another order would fail.
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Vector3 at = holder->_heldObjects[i].Get()->GetTransform()->Position();
        const engine::Vector3 place = Stage("Places")->GetChild(static_cast<int>(i))->GetTransform()->Position();
        EXPECT_NEAR(at.x, place.x, 0.05f);
        EXPECT_NEAR(at.y, place.y, 0.05f);
    }

    Tap(Panel("Choose"));
    EXPECT_EQ(holder->_spawnedHints.size(), 3u);
    engine::SceneObject* chosen = holder->_heldObjects[1].Get();
    world.PressPointer(ScreenPoint(chosen));
    world.Step();
    world.ReleasePointer();
    world.Step();
    EXPECT_EQ(holder->_focusedItem.Get(), chosen);
    // The focus is recorded straight after the press, but the fruit still has to travel, so its
    // position and the event are checked after these steps.
    world.Steps(70);
    EXPECT_EQ(TextOf("Holder events"), "focused");
    const engine::Vector3 focus = Stage("Focus")->GetTransform()->Position();
    EXPECT_NEAR(chosen->GetTransform()->Position().x, focus.x, 0.05f);
    EXPECT_TRUE(holder->_spawnedHints.empty());
}
