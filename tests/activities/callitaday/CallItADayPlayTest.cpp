// Call It a Day as a session plays it: a unit of the course, the week played day by day as a child does
// (tap the day, drag a picture onto it, say the sentence through its button: the typed speech engine of a
// build without speech services), until its task "Finished".
#include "activities/callitaday/CallItADayLogic.h"

#include "activities/SpokenWords.h"
#include "support/ActivityHarness.h"

#include "speech/recognition/FreeSpeechRecognizer.h"

#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

struct WeekPlay {
    activities_test::SpokenWords room{false};
    testing_support::ActivityHarness p;
    CallItADayLogic* logic = nullptr;

    explicit WeekPlay(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!p.Launch("CallItADay", unit)) return;
        logic = p.Find("Logic")->GetComponent<CallItADayLogic>();
    }
    engine::SceneObject* Day(int i) { return p.Find(std::string("Week/") + kDays[i]); }
    bool StepUntil(const std::function<bool()>& done) { return p.world().StepUntil(done, 20); }
    bool Sentence() { return p.Find("Sentence") != nullptr && p.Find("Sentence")->ActiveInHierarchy(); }
};

} // namespace

TEST(CallItADayPlay, TheWeekIsPlayedDayByDayToTheEnd) {
    WeekPlay play(1);
    auto& p = play.p;
    ASSERT_NE(play.logic, nullptr);
    // Every picture and day the child must reach is within the square the camera always shows.
    for (int i = 0; i < 7; ++i) {
        for (auto* o : {play.Day(i), p.Find("Activities/Picture " + std::to_string(i + 1))}) {
            SCOPED_TRACE(o->Name());
            EXPECT_LE(std::abs(o->GetTransform()->Position().x), 4.5f);
            EXPECT_LE(std::abs(o->GetTransform()->Position().y), 4.5f);
        }
        EXPECT_EQ(play.Day(i)->Find("Label")->GetComponent<engine::TextMesh>()->GetText(), kDays[i]);
    }
    EXPECT_EQ(p.Find("Activities/Picture 3/Image")->GetComponent<engine::SpriteRenderer>()->GetSprite()->Name(), "CallItADay_book")
        << "the unit's pictures";

    // The child drags the last picture left onto each day, so the sentence names that picture's words.
    const char* const said[] = {"go to school", "sing a song", "paint a picture", "ride a bike", "read a book", "play football", "go swimming"};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(kDays[day]);
        ASSERT_TRUE(play.StepUntil([&] { return play.logic->CurrentDayName() == kDays[day]; }));
        p.world().Steps(10);
        EXPECT_TRUE(play.Day(day)->Find("Label_HighLight")->ActiveSelf());
        auto* label = play.Day(day)->Find("Label")->GetTransform();
        EXPECT_TRUE(play.StepUntil([&] { return label->LocalScale().x > 1.05f; })) << "the day's name flashes";
        if (day > 0) {
            p.Tap(play.Day(day - 1));
            p.world().Steps(5);
            EXPECT_FALSE(play.logic->HaveTaped()) << "yesterday's tap does not count";
        }
        auto* picture = p.Find("Activities/Picture " + std::to_string(7 - day));
        ASSERT_NE(picture, nullptr);
        p.Drag(picture, play.Day(day)->Find("TargetCollision")->GetTransform()->Position(), 5); // held a moment, as a child does
        p.world().Steps(10);
        EXPECT_NE(picture->GetTransform()->Parent(), play.Day(day)->GetTransform()) << "no drop before the day is tapped";

        p.Tap(play.Day(day));
        ASSERT_TRUE(play.StepUntil([&] { return play.logic->HaveTaped(); }));
        p.world().Steps(10);
        EXPECT_FLOAT_EQ(label->LocalScale().x, 1) << "the flash stops at rest";
        p.Drag(picture, play.Day(day)->Find("TargetCollision")->GetTransform()->Position(), 5); // held a moment, as a child does
        ASSERT_TRUE(play.StepUntil([&] { return play.Sentence(); }));
        p.world().Steps(10);
        EXPECT_EQ(picture->GetTransform()->Parent(), play.Day(day)->GetTransform());
        const std::string sentence = std::string("On ") + kDays[day] + " I " + said[day] + ".";
        EXPECT_EQ(p.Find("Sentence/Label")->GetComponent<engine::TextMesh>()->GetText(), sentence);
        EXPECT_EQ(p.Find("Speech")->GetComponent<ZestLib::FreeSpeechRecognizer>()->targets, std::vector<std::string>{sentence});
        p.Tap(p.Find("Sentence"));
        ASSERT_TRUE(play.StepUntil([&] { return !play.Sentence(); }));
    }
    for (const auto& e : p.world().Log()) EXPECT_TRUE(e.type != engine::LogType::Error && e.type != engine::LogType::Warning) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

// While the child has not dragged, the finger slides from the first picture left to the day.
TEST(CallItADayPlay, TheFingerShowsTheWayFromAPictureToTheDay) {
    WeekPlay play(2);
    auto& p = play.p;
    ASSERT_NE(play.logic, nullptr);
    EXPECT_EQ(p.Find("Activities/Picture 2/Image")->GetComponent<engine::SpriteRenderer>()->GetSprite()->Name(), "Card_kite");
    ASSERT_TRUE(play.StepUntil([&] { return play.Day(0)->Find("Label_HighLight")->ActiveSelf(); }));
    p.Tap(play.Day(0));
    auto* finger = p.Find("Hint/Finger");
    ASSERT_TRUE(play.StepUntil([&] { return finger->ActiveSelf(); }));
    const auto start = finger->GetTransform()->Position();
    EXPECT_NEAR(start.x, p.Find("Activities/Picture 1")->GetTransform()->Position().x, 0.3f);
    EXPECT_NEAR(start.y, p.Find("Activities/Picture 1")->GetTransform()->Position().y, 0.3f);
    ASSERT_TRUE(play.StepUntil([&] { return !finger->ActiveSelf(); }));
    EXPECT_NEAR(finger->GetTransform()->Position().x, play.Day(0)->GetTransform()->Position().x, 0.01f) << "it ends at the day";
    EXPECT_NEAR(finger->GetTransform()->Position().y, play.Day(0)->GetTransform()->Position().y, 0.01f);
}
