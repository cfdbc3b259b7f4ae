// What a Catch as a session plays it: three lines with three different words of the unit, each hook swung
// by its line's place, and the heard word's fish caught by a tap, until the task "Finished" completes.
#include "activities/whatacatch/WhatACatchLogic.h"

#include "support/ActivityHarness.h"

#include "learning/encounters/Question.h"

#include "scripting/bindings/AnimatorParameters.h"

#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

// Plays the whole session for two units, each in a fresh harness, so nothing carries over. The
// order matters: the deal is checked first, then the swings, then a wrong catch, and the right
// catch last because it finishes the activity.
TEST(WhatACatchPlay, TheHeardWordsFishIsCaughtAmongThreeDifferentWords) {
    for (int unit : {1, 2}) {
        SCOPED_TRACE(unit);
        testing_support::ActivityHarness p;
        engine::Screen::SetSize(1600, 900);
        ASSERT_TRUE(p.Launch("WhatACatch", unit));
        auto* question = p.Find("Question")->GetComponent<ZestLib::Question>();
        SceneObject* lines = p.Find("Lines");
        const auto word = [](SceneObject* line) { return line->Find("targetWord")->GetComponent<ZestLib::StringValue>()->value.value_or(""); };
        // The question gets its concept only some steps after the launch; reading the lines
        // earlier could find them without words.
        ASSERT_TRUE(p.world().StepUntil([&] { return !question->correctConcept.empty(); }, 5));
        // A set drops repeats, so three entries prove three different words.
        std::set<std::string> words;
        for (auto& line : lines->Children()) words.insert(word(line.get()));
        EXPECT_EQ(words.size(), 3u);
        EXPECT_EQ(question->correctConcept, word(p.Find("Lines/Line A")));

        p.world().Steps(150); // the hooks are cast
        const std::vector<std::string> names{"left", "center", "right"};
        for (int i = 0; i < 3; ++i) {
            SceneObject* line = lines->GetChild(i);
            EXPECT_EQ(line->Find("Hook/Setter")->GetComponent<ZestLib::AnimationPropertySetter>()->propertyName, names[static_cast<std::size_t>(i)]);
            // Makes the state name from the parameter by raising its first letter: 'l' - 'a' + 'A'
            // is 'L', so "left" becomes "SwingLeft".
            const std::string swing = std::string("Swing") + static_cast<char>(names[static_cast<std::size_t>(i)][0] - 'a' + 'A') +
                                      names[static_cast<std::size_t>(i)].substr(1);
            EXPECT_TRUE(line->Find("Hook")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(swing)) << swing;
        }

        int wrong = 0;
        question->onIncorrect.AddListener([&] { ++wrong; });
        // Line A holds the right word, so this catch must be counted as incorrect and leave the
        // session running.
        p.Tap(p.Find("Lines/Line B/Fish"));
        EXPECT_EQ(wrong, 1);
        EXPECT_FALSE(p.Finished());
        p.Tap(p.Find("Lines/Line A/Fish"));
        ASSERT_TRUE(p.StepUntilFinished());
        for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
        // Finishing and handing over the completion are two separate moments, so the second is
        // waited for on its own.
        EXPECT_TRUE(p.StepUntilCompletionDelivered());
    }
}
