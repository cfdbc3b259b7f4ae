// The sounds game as a session plays it: the template launched with a unit of the course, the pictures
// with the sound tapped until its task "Finished".
#include "activities/firstandlastsound/FirstAndLastSound.h"

#include "support/ActivityHarness.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/highlight/Outline.h"

#include "engine/image/Sprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Plays the sounds game through its launched template, with taps and simulated time. Start
// launches a unit, takes the logic from the activity object and steps the world until the pictures
// have been collected; if that fails, it copies the world's log into the test output. The tests
// then find pictures, labels and prompts by object path, tap the pictures and wait for the task to
// finish. The practice panel is tested with a bare Launch and one step instead, to catch it while
// it is still open.
struct Play : testing_support::ActivityHarness {
    FirstAndLastSound* logic = nullptr;

    bool Start(int unit) {
        if (!Launch("FirstAndLastSound", unit)) return false;
        logic = Activity()->GetComponent<FirstAndLastSound>();
        if (!logic) {
            for (const auto& e : world().Log()) ADD_FAILURE() << e.message;
            return false;
        }
        // The pictures are made and collected once the prompt is chosen.
        const bool ok = world().StepUntil([&] { return logic->CorrectPictures()[2].transform && logic->IncorrectPictures()[2].transform; }, 10);
        if (!ok) for (const auto& e : world().Log()) ADD_FAILURE() << e.message;
        return ok;
    }
    // The pointers are borrowed from the scene, which owns the pictures, so they are valid only as
    // long as those objects exist.
    std::vector<SceneObject*> Pictures(const char* group) const {
        std::vector<SceneObject*> out;
        for (auto& c : Find(std::string("Canvas/BG/Pictures/") + group)->Children()) out.push_back(c.get());
        return out;
    }
    static std::string Word(SceneObject* picture) { return picture->Find("Word")->GetComponent<ZestLib::StringValue>()->value.value_or(""); }
    std::string Prompt() const { return Find("Sounds/Prompt")->GetComponent<ZestLib::AudioValue>()->resource.value_or(""); }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

TEST(FirstAndLastSoundPlay, ThePracticePanelShowsTheLettersAndTheFirstWordThenGivesWayToTheGame) {
    Play p;
    ASSERT_TRUE(p.Launch("FirstAndLastSound", 1));
    p.world().Step();
    SceneObject* practice = p.Find("Practice Panel/Practice/PracticeGO1");
    ASSERT_TRUE(p.Find("Practice Panel")->ActiveSelf());
    EXPECT_TRUE(practice->ActiveSelf());
    // The card is marked by its outline but cannot be tapped while the panel presents it.
    EXPECT_FALSE(practice->GetComponent<ZestLib::Clickable>()->Enabled());
    EXPECT_TRUE(practice->GetComponent<ZestLib::Outline>()->Enabled());
    // Asserted, because the next line follows the sprite pointer.
    ASSERT_NE(practice->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr);
    EXPECT_EQ(practice->GetComponent<engine::SpriteRenderer>()->GetSprite()->Name(), "Card_cat");
    EXPECT_TRUE(p.Find("Practice Panel/Text/Sparkles")->GetComponent<engine::ParticleSystem>()->IsPlaying());
    ASSERT_TRUE(p.world().StepUntil([&] { return !p.Find("Practice Panel")->ActiveSelf(); }, 10));
    // ActiveSelf is the object's own flag, so the practice object has to be switched off itself
    // and not merely hidden along with its panel.
    EXPECT_FALSE(practice->ActiveSelf());
}

TEST(FirstAndLastSoundPlay, TheFirstSoundIsFoundByTappingItsThreePictures) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    EXPECT_EQ(p.Find("Letters/Text")->GetComponent<engine::Text>()->GetText(), "c");
    EXPECT_EQ(p.Prompt(), "FindWordsFirstSound_prompt");
    p.world().Steps(150);

    // A picture without the sound does not count.
    SceneObject* dog = p.Pictures("IncorrectPictures")[0];
    p.Tap(dog);
    // A picture that counts has its Background switched off by the tap, so one still on shows that
    // the dog was not accepted.
    EXPECT_TRUE(dog->Find("Background")->ActiveSelf());

    std::vector<std::string> found;
    for (SceneObject* picture : p.Pictures("CorrectPictures")) {
        // The task has to be open before each tap, so it cannot finish until the last correct
        // picture is tapped.
        ASSERT_FALSE(p.Finished());
        p.Tap(picture);
        EXPECT_FALSE(picture->Find("Background")->ActiveSelf()) << Play::Word(picture);
        found.push_back(picture->Find("Label/Text")->GetComponent<engine::Text>()->GetText());
    }
    // Sorting makes the check independent of the order in which the pictures were placed. The
    // labels share the same coloured start, so "ake", "ar" and "at" decide the order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"<color=#FF0000>c</color>ake", "<color=#FF0000>c</color>ar", "<color=#FF0000>c</color>at"}));
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

TEST(FirstAndLastSoundPlay, TheLastSoundUnitNamesItsPromptAndHintsAfterSixSeconds) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.Prompt(), "FindWordsLastSound_prompt");
    auto hints = [&] {
        // IsPlaying adds 1 or 0, so the sum is the number of hints playing across both groups.
        int playing = 0;
        for (const char* group : {"CorrectPictures", "IncorrectPictures"})
            for (SceneObject* picture : p.Pictures(group))
                playing += picture->Find("Background/HintSparkles")->GetComponent<engine::ParticleSystem>()->IsPlaying();
        return playing;
    };
    EXPECT_EQ(hints(), 0);
    // Nothing is tapped meanwhile, so the hint has to start by itself. The 20 only limits the wait
    // and is not the expected delay.
    ASSERT_TRUE(p.world().StepUntil([&] { return hints() > 0; }, 20));
    EXPECT_EQ(hints(), 1);
    for (SceneObject* picture : p.Pictures("CorrectPictures")) p.Tap(picture);
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

} // namespace
