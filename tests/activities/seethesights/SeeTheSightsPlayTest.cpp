// See the Sights as a session plays it: each word of the unit spelled by tapping its letters in order, then
// picked among three word cards, until the task "Finished" completes.
#include "activities/seethesights/SeetheSightsLogic.h"

#include "support/ActivityHarness.h"

#include "widgets/clickables/Clickable.h"

#include "learning/encounters/Question.h"

#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Plays the activity through the harness's taps alone and reads the logic component only to learn
// which word is due and which letter should answer. For each word the test waits for the letter
// row, taps the letters in order, then taps one wrong card and the right one, which closes the
// choices and leads to the next word. Letters and Choice search the scene anew at each call,
// because the row and the cards change from word to word.
struct Play : testing_support::ActivityHarness {
    SeetheSightsLogic* logic = nullptr;

    // Keeps child order and skips inactive children, so index 1 is the second letter of the word
    // even when the row holds spare letters.
    std::vector<SceneObject*> Letters() const {
        std::vector<SceneObject*> out;
        for (auto& c : Find("Letters")->Children())
            if (c->ActiveSelf()) out.push_back(c.get());
        return out;
    }
    SceneObject* Choice(const std::string& word) const {
        for (auto& c : Find("Choices")->Children())
            if (c->GetComponent<ZestLib::StringValue>()->value == word) return c.get();
        return nullptr;
    }
};

} // namespace

TEST(SeeTheSightsPlay, EachWordIsSpelledLetterByLetterAndThenPicked) {
    Play p;
    engine::Screen::SetSize(1600, 900);
    ASSERT_TRUE(p.Launch("SeeTheSights", 1));
    p.logic = p.Find("Logic")->GetComponent<SeetheSightsLogic>();
    for (const std::string word : {"cat", "see", "the"}) {
        SCOPED_TRACE(word);
        // All three words have three letters, so the count alone cannot tell a new row from the
        // one before it; the target word is waited for as well, and the text is compared below.
        ASSERT_TRUE(p.world().StepUntil([&] { return p.logic->TargetWord() == word && p.Letters().size() == word.size(); }, 5));
        p.world().Step();
        std::string shown;
        for (auto* letter : p.Letters()) shown += letter->GetComponent<engine::TextMesh>()->GetText();
        EXPECT_EQ(shown, word);
        EXPECT_NEAR(p.Find("Letters")->GetTransform()->Position().x, 0.58f, 1e-4);

        // Only the letter to tap now answers; the next opens with each tap.
        p.Tap(p.Letters()[1]->Find("Hit"));
        // Letter 1 was tapped before letter 0, so it must not have opened letter 2.
        EXPECT_FALSE(p.Letters()[2]->Find("Hit")->GetComponent<ZestLib::Clickable>()->Enabled());
        for (auto* letter : p.Letters()) {
            // Checked before each tap, since the tap moves LetterPosition on to the following
            // letter.
            EXPECT_EQ(p.logic->LetterPosition.Get(), letter->Find("Hit")->GetTransform());
            p.Tap(letter->Find("Hit"));
        }
        ASSERT_TRUE(p.world().StepUntil([&] { return p.Find("Choices")->ActiveSelf(); }, 5));
        p.world().Step();
        SceneObject* right = p.Choice(word);
        ASSERT_NE(right, nullptr);
        // Stops after one wrong card; a closed choice here would leave nothing to tap for the
        // right word.
        for (auto& c : p.Find("Choices")->Children())
            if (c.get() != right) {
                p.Tap(c.get()); // a wrong word leaves the choice open
                break;
            }
        p.world().Steps(5);
        EXPECT_TRUE(p.Find("Choices")->ActiveSelf());
        p.Tap(right);
        p.world().Steps(2);
        EXPECT_FALSE(p.Find("Choices")->ActiveSelf());
    }
    ASSERT_TRUE(p.StepUntilFinished());
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    // Delivery of the completion is waited for separately, after the task itself has finished.
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}
