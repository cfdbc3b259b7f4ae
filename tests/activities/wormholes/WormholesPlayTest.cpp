// Wormholes as a session plays it: the template launched with a unit of the course, the spoken word
// found among the words in the holes by taps, until it was found three times and "Finished" completes.
#include "activities/wormholes/Wormholes.h"

#include "support/ActivityHarness.h"

#include "learning/encounters/Question.h"

#include "foundation/values/BoolValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Screen.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

struct Play : testing_support::ActivityHarness {
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        return Launch("Wormholes", unit) && WaitOpen();
    }
    /// Until the holes are dealt and a tap counts.
    bool WaitOpen() {
        return world().StepUntil([&] { return Find("Values/Open")->GetComponent<ZestLib::BoolValue>()->value; }, 10);
    }
    int Found() const { return Find("Values/Found")->GetComponent<ZestLib::IntValue>()->value; }
    SceneObject* Word(int hole) const { return Find("Holes/Hole " + std::to_string(hole) + "/Word"); }
    std::string Text(int hole) const {
        return Word(hole)->Find("Body/Text")->GetComponent<ZestLib::StringValue>()->value.value_or("");
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i) out.push_back(Text(i));
        return out;
    }
    /// The first hole showing (or not showing) the word.
    int HoleWith(const std::string& word, bool showing = true) const {
        for (int i = 1; i <= 4; ++i)
            if ((Text(i) == word) == showing) return i;
        return 0;
    }
};

struct Unit {
    int number;
    std::vector<std::string> words; // the first is the one to find
};

} // namespace

TEST(WormholesPlay, TheSpokenWordIsFoundThreeTimesAmongTheHolesAndTheActivityEnds) {
    for (const Unit& unit : {Unit{1, {"cat", "dog", "hat", "bug"}}, Unit{2, {"sun", "bus", "star", "cake"}}}) {
        SCOPED_TRACE(unit.number);
        Play p;
        ASSERT_TRUE(p.Start(unit.number));
        const std::string& target = unit.words.front();
        EXPECT_EQ(p.Find("Question")->GetComponent<ZestLib::Question>()->correctConcept, target);
        SceneObject* spoken = p.Find("Sounds/Word");
        EXPECT_EQ(spoken->GetComponent<ZestLib::AudioValue>()->resource, "Word_" + target);
        EXPECT_TRUE(spoken->GetComponent<engine::AudioSource>()->IsPlaying());

        // Every hole shows a word of the unit on its text, the one to find among them; the outlet holds the
        // last one handed out.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NE(std::find(unit.words.begin(), unit.words.end(), p.Text(i)), unit.words.end()) << p.Text(i);
            EXPECT_EQ(p.Word(i)->Find("Body/Text")->GetComponent<engine::TextMesh>()->GetText(), p.Text(i));
        }
        EXPECT_EQ(p.Find("Values/Shown")->GetComponent<ZestLib::StringValue>()->value, p.Text(4));
        ASSERT_NE(p.HoleWith(target), 0);

        // A wrong word wobbles and scores nothing.
        const int wrong = p.HoleWith(target, false);
        ASSERT_NE(wrong, 0);
        p.Tap(p.Word(wrong));
        p.world().Steps(6);
        EXPECT_GT(std::abs(p.Word(wrong)->Find("Body")->GetTransform()->LocalEulerAngles().z), 1.0f);
        p.world().Steps(60);
        EXPECT_EQ(p.Found(), 0);

        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(p.WaitOpen());
            p.world().Steps(20);
            EXPECT_EQ(p.Found(), round - 1); // the last round's words scored once, whatever was tapped on them
            const int hole = p.HoleWith(target);
            ASSERT_NE(hole, 0) << "not among " << ::testing::PrintToString(p.Shown());
            p.Tap(p.Word(hole));
            ASSERT_TRUE(p.world().StepUntil([&] { return p.Found() == round; }, 5));
            p.world().Steps(6);
            p.Tap(p.Word(hole)); // a second tap while the words sink counts for nothing
            p.world().Steps(30);
            EXPECT_LT(p.Word(hole)->GetTransform()->LocalScale().x, 0.5f); // sunk into its hole
        }
        ASSERT_TRUE(p.StepUntilFinished());
        for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
        EXPECT_EQ(p.world().CountLog(engine::LogType::Warning), 0);
        EXPECT_TRUE(p.StepUntilCompletionDelivered());
    }
}
