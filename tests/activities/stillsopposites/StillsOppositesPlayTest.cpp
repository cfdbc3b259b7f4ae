// Stills Opposites as a session plays it: the four pictures of the unit, their words listened for, and two
// of them said through the word buttons (the typed speech engine of a build without speech services),
// each showing its picture, until its task "Finished".
#include "activities/stillsopposites/StillsOppositesLogic.h"

#include "activities/SpokenWords.h"
#include "support/ActivityHarness.h"

#include "speech/recognition/FreeSpeechRecognizer.h"

#include "foundation/values/IntValue.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StillsOppositesPlay, SayingColdThenHappyShowsTheirPictures) {
    activities_test::SpokenWords room(false);
    testing_support::ActivityHarness p;
    engine::Screen::SetSize(1600, 900);
    ASSERT_TRUE(p.Launch("StillsOpposites", 1));
    p.world().Steps(30);
    EXPECT_EQ(p.Find("Speech")->GetComponent<ZestLib::FreeSpeechRecognizer>()->targets, (std::vector<std::string>{"hot", "cold", "happy", "sad"}));
    auto* shown = p.Find("Shown")->GetComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(shown->Owner()->ActiveSelf());

    p.Tap(p.Find("Words/Word 2"));
    p.world().Steps(30);
    EXPECT_TRUE(shown->Owner()->ActiveSelf());
    EXPECT_EQ(shown->GetSprite(), p.Find("Pictures/Picture 2")->GetComponent<engine::SpriteRenderer>()->GetSprite()) << "cold";
    EXPECT_FALSE(p.Finished());

    p.world().Steps(90);
    p.Tap(p.Find("Words/Word 3"));
    p.world().Steps(30);
    EXPECT_EQ(shown->GetSprite(), p.Find("Pictures/Picture 3")->GetComponent<engine::SpriteRenderer>()->GetSprite()) << "happy";
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

// With speech services configured the words come from the child's voice through the service.
TEST(StillsOppositesPlay, SpokenWordsHeardByTheSpeechServiceShowTheirPictures) {
    activities_test::SpeakingPlay play;
    auto& p = play.harness;
    play.Hears({{"tall", 0.8}, {"Sad", 0.7}});
    ASSERT_TRUE(p.Launch("StillsOpposites", 1));
    auto* count = p.Find("Values/Count")->GetComponent<ZestLib::IntValue>();
    ASSERT_TRUE(play.StepUntil([&] { return count->value == 1; }));
    p.world().Steps(2);
    EXPECT_EQ(p.Find("Shown")->GetComponent<engine::SpriteRenderer>()->GetSprite(),
              p.Find("Pictures/Picture 4")->GetComponent<engine::SpriteRenderer>()->GetSprite()) << "sad, the word among the phrases";
    play.Hears({{"hot", 0.9}});
    ASSERT_TRUE(play.StepUntil([&] { return p.Finished(); }));
    EXPECT_TRUE(play.speech.Refusals().empty());
}
