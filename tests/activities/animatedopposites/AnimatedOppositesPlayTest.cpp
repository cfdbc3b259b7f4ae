// Animated Opposites as a session plays it: the balloon copied in, the two words listened for, and each
// word said through the word buttons (the typed speech engine of a build without speech services), the
// balloon growing and shrinking, until its task "Finished".
#include "activities/animatedopposites/AnimatedOpposites.h"

#include "activities/SpokenWords.h"
#include "support/ActivityHarness.h"

#include "speech/recognition/FreeSpeechRecognizer.h"

#include "foundation/values/IntValue.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AnimatedOppositesPlay, SayingBigThenSmallGrowsAndShrinksTheBalloon) {
    activities_test::SpokenWords room(false);
    testing_support::ActivityHarness p;
    engine::Screen::SetSize(1600, 900);
    ASSERT_TRUE(p.Launch("AnimatedOpposites", 1));
    p.world().Steps(30);
    ASSERT_NE(p.Find("Character/Balloon(Clone)"), nullptr);
    EXPECT_TRUE(p.Find("Character/Balloon(Clone)/Body/String")->ActiveSelf()) << "the unit's part is switched on";
    EXPECT_EQ(p.Find("Speech")->GetComponent<ZestLib::FreeSpeechRecognizer>()->targets, (std::vector<std::string>{"big", "small"}));
    auto* body = p.Find("Character/Balloon(Clone)/Body")->GetTransform();

    p.Tap(p.Find("Words/Word A"));
    p.world().Steps(60);
    EXPECT_GT(body->LocalScale().x, 1.5f) << "big plays the growing trigger";
    EXPECT_FALSE(p.Finished());

    p.Tap(p.Find("Words/Word B"));
    p.world().Steps(60);
    EXPECT_LT(body->LocalScale().x, 0.6f);
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

// With speech services configured the words come from the child's voice: the capture records, the service
// answers, and the same match grows and shrinks the balloon.
TEST(AnimatedOppositesPlay, SpokenWordsHeardByTheSpeechServiceMoveTheBalloon) {
    activities_test::SpeakingPlay play;
    auto& p = play.harness;
    play.Hears({{"Big", 0.9}});
    ASSERT_TRUE(p.Launch("AnimatedOpposites", 1));
    auto* count = p.Find("Values/Count")->GetComponent<ZestLib::IntValue>();
    ASSERT_TRUE(play.StepUntil([&] { return count->value == 1; }));
    play.Frames(40);
    EXPECT_GT(p.Find("Character/Balloon(Clone)/Body")->GetTransform()->LocalScale().x, 1.5f);
    play.Hears({{"small", 0.9}});
    ASSERT_TRUE(play.StepUntil([&] { return p.Finished(); }));
    EXPECT_FALSE(play.speech.Requests(testing_support::SpeechService::Google).empty());
    EXPECT_TRUE(play.speech.Refusals().empty());
}
