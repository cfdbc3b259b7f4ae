// The sticker book as a session plays it: the template launched with a unit of the course, words typed
// into the Say field as the typed speech engine hears them, until its task "Finished".
#include "activities/razedovedavi/RazedovedaviHint.h"
#include "activities/razedovedavi/RazedovedaviLogic.h"
#include "activities/razedovedavi/VoiceCommandFlagBase.h"
#include "activities/razedovedavi/VoiceCommandManager.h"

#include "support/ActivityHarness.h"

#include "hub/hive/ActivityItem.h"

#include "widgets/highlight/Outline.h"

#include "behaviours/setters/ImageSetter.h"

#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <string>

using engine::SceneObject;

namespace {

// Drives whole sessions through taps and typed keys, with no direct call to a command. A launch
// helper starts the activity and hands over to Started, which fills the three component pointers
// and waits for the logic to initialise; until that has returned true the pointers are not to be
// used. Say then feeds words in, and the tests read the result from the sticker, the hint and
// named scene objects. Steps of the world carry out what the input asks for, so the order of input
// and steps matters.
struct Play : testing_support::ActivityHarness {
    RazedovedaviLogic* logic = nullptr;
    VoiceCommandManager* commands = nullptr;
    RazedovedaviHint* hint = nullptr;

    // False stands for a refused launch as well as for a logic that did not initialise in time, so
    // a test asserts the result before it touches the pointers.
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("Razedovedavi", unit)) return false;
        return Started();
    }
    /// As the beehive opens it: a fixed game, unit 0, no parameters.
    bool StartFromBeehive() {
        engine::Screen::SetSize(1600, 900);
        ActivityItem item;
        item.InteractionCode = "Razedovedavi";
        launcher().LaunchActivityItem(item);
        if (!launcher().IsActivityRunning()) return false;
        world().Step();
        return Started();
    }
    // Needs a successful launch before it: the objects are found by name and used without a null
    // check.
    bool Started() {
        logic = Find("Logic")->GetComponent<RazedovedaviLogic>();
        commands = Find("Commands")->GetComponent<VoiceCommandManager>();
        hint = Find("Hint")->GetComponent<RazedovedaviHint>();
        return world().StepUntil([&] { return logic->_initialized; }, 5);
    }
    /// Types the words into the Say field and presses Return, as a child does.
    void Say(const std::string& words) {
        // An ASSERT leaves only Say, not the test that called it, so after a failed tap the test
        // goes on with nothing typed.
        ASSERT_TRUE(Tap(Find("Canvas/Say")));
        world().TypeText(words);
        // Text, key press and key release fall in separate steps, so the field has the whole text
        // before Return arrives.
        world().Step();
        world().PressKey(engine::KeyCode::Return);
        world().Step();
        world().ReleaseKey(engine::KeyCode::Return);
        world().Steps(5);
    }
    // Null until an utterance has made a sticker, so the test steps until it is set before using
    // it.
    SceneObject* Sticker() const { return commands->selection.Get(); }
    // "none" covers an object without an SvgImage as well as an image without a sprite. The object
    // at the path itself must exist.
    std::string PictureName(const char* path) const {
        auto* image = Find(path)->GetComponent<engine::SvgImage>();
        return image && image->GetSprite() ? "shown" : "none";
    }
    // Looks at the messages logged so far, so it belongs at the end of a test.
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

TEST(RazedovedaviPlay, TypedWordsMakeASticker_TheTutorialEnds_AndForwardFinishes) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    EXPECT_EQ(p.logic->_panelCount, 2);
    EXPECT_EQ(p.logic->_currentPanelIndex, 0);
    SceneObject* done = p.Find("Canvas/Done");
    EXPECT_FALSE(done->ActiveSelf());
    EXPECT_EQ(p.Find("Canvas/Book/Dots")->ChildCount(), 3); // the template and a dot a page
    // The first page's pictures come from the course; the second page's are not loaded.
    p.world().Steps(2);
    EXPECT_EQ(p.PictureName("Canvas/Book/Viewport/Pages/Page 0/cat"), "shown");
    EXPECT_EQ(p.PictureName("Canvas/Book/Viewport/Pages/Page 1/dog"), "none");
    EXPECT_EQ(p.Find("Canvas/Book/Viewport/Pages/Page 0/hat")->GetComponent<Tessel::Tidbits::ImageSetter>()->spriteName,
              "Sticker_hat");
    // The arrow turns the page and its pictures load.
    ASSERT_TRUE(p.Tap(p.Find("Canvas/Book/Right")));
    EXPECT_EQ(p.logic->_currentPanelIndex, 1);
    EXPECT_EQ(p.PictureName("Canvas/Book/Viewport/Pages/Page 1/frog"), "shown");
    // Turning the page also drops the pictures of the page left behind, so the cat shown a moment
    // ago has no sprite now.
    EXPECT_EQ(p.PictureName("Canvas/Book/Viewport/Pages/Page 0/cat"), "none");
    ASSERT_TRUE(p.Tap(p.Find("Canvas/Book/Left")));
    EXPECT_EQ(p.logic->_currentPanelIndex, 0);

    p.Say("cat");
    ASSERT_TRUE(p.world().StepUntil([&] { return p.Sticker() != nullptr; }, 5));
    // The value holds the name of the picture, "Sticker_cat", and not the typed word "cat".
    EXPECT_EQ(p.Find("State/Spoken")->GetComponent<ZestLib::StringValue>()->value.value_or(""), "Sticker_cat");
    SceneObject* sticker = p.Sticker();
    auto* picture = sticker->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSprite()->Name(), "Sticker_cat");
    // A noun is one of three things the tutorial waits for; colour and size follow below.
    EXPECT_FALSE(p.hint->completedTutorial);

    // The sticker falls and lands on the ground.
    ASSERT_TRUE(p.world().StepUntil([&] { return sticker->GetComponentInChildren<engine::Rigidbody2D>() == nullptr; }, 10));
    EXPECT_LT(sticker->GetChild(0)->GetTransform()->Position().y, -2.0f);
    // Pressed, it shows its outline.
    auto* outline = sticker->GetComponentInChildren<ZestLib::Outline>(true);
    EXPECT_FALSE(outline->Enabled());
    p.Tap(sticker->GetChild(0));
    EXPECT_TRUE(outline->Enabled());

    // The noun is said again beside the colour: the sticker already there is changed, and the
    // pointer check further down proves that no second one replaced it.
    p.Say("red cat");
    EXPECT_TRUE(sticker->GetComponent<ColorFlag>()->isSet());
    EXPECT_FALSE(p.hint->completedTutorial);
    EXPECT_FALSE(done->ActiveSelf());
    // Size is the last of the three, so this one word completes the tutorial and brings up the
    // Done button.
    p.Say("big");
    EXPECT_EQ(sticker->GetTransform()->LocalScale(), engine::Vector3(2, 2, 1));
    EXPECT_TRUE(p.hint->completedTutorial);
    ASSERT_TRUE(done->ActiveSelf());
    EXPECT_EQ(p.Sticker(), sticker);

    // A completed tutorial does not end the activity by itself; the tap on Done does.
    EXPECT_FALSE(p.Finished());
    p.Tap(done);
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

TEST(RazedovedaviPlay, TheSecondUnitOpensTheSameBookAtItsPageAndTheBeehiveAtTheFirst) {
    {
        // The inner block ends the first session before the second is launched.
        Play p;
        ASSERT_TRUE(p.Start(2));
        EXPECT_EQ(p.logic->_panelCount, 2);
        // Both units have the same two pages and differ in where they open: unit 2 at index 1.
        // That is the last page, so the right arrow is off.
        EXPECT_EQ(p.logic->_currentPanelIndex, 1);
        EXPECT_FALSE(p.Find("Canvas/Book/Right")->GetComponent<engine::Button>()->Interactable());
        p.ExpectNoErrors();
    }
    Play p;
    ASSERT_TRUE(p.StartFromBeehive());
    EXPECT_EQ(p.logic->_panelCount, 2);
    EXPECT_EQ(p.logic->_currentPanelIndex, 0);
    p.ExpectNoErrors();
}

} // namespace
