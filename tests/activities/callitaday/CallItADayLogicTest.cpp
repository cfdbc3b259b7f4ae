// The week on a small scene made in code: seven day plates with their parts, two activity pictures with
// hidden highlights, a finger tween and the scene's values.
#include "activities/callitaday/CallItADayLogic.h"

#include "widgets/WidgetWorld.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/drag/DragAndDrop.h"

#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Checks how the logic walks through the week and sets up the scene for the current day. The
// fixture builds seven plates and two pictures and links them before the first step. Advancing
// picks a day; reading its information then copies its name and audio into shared value
// components, which the tests compare. Taps go through the colliders, while highlights, dragging
// and the sentence are driven by direct calls on the logic.
struct Week : widgets_test::WidgetWorld {
    CallItADayLogic* logic = nullptr;
    std::vector<SceneObject*> days;
    ZestLib::StringValue *vocab = nullptr, *sentence = nullptr;
    ZestLib::AudioValue *dayAudio = nullptr, *onDayAudio = nullptr;
    Tessel::Tidbits::TweenToTarget* finger = nullptr;
    SceneObject* activities = nullptr;

    Week() {
        const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        auto* root = w.Create("Call It a Day");
        logic = root->AddComponent<CallItADayLogic>();
        for (int i = 0; i < 7; ++i) {
            auto* day = w.Create(names[i]);
            // The plates stand 1 apart and are 0.9 wide, so a tap at a plate's centre meets no
            // neighbour. TapDay repeats this formula; change both together.
            day->GetTransform()->SetPosition({-3.0f + i, 3, 0});
            day->AddComponent<engine::BoxCollider2D>()->SetSize({0.9f, 0.9f});
            day->AddComponent<ZestLib::Clickable>();
            w.Create("Label", day);
            // The highlight, and the drop collider below, start switched off, so the tests can see
            // the logic switch them on.
            w.Create("Label_HighLight", day)->SetActive(false);
            w.Create("TargetCollision", day)->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
            w.Create("Audio", day)->AddComponent<ZestLib::AudioValue>()->resource = std::string("Word_") + names[i];
            w.Create("Audio_OnDay", day)->AddComponent<ZestLib::AudioValue>()->resource = std::string("Word_on_") + names[i];
            days.push_back(day);
            // The order of this list is the order in which the days come up.
            logic->WeekList.emplace_back(day->GetTransform());
        }
        vocab = w.Create("Vocab")->AddComponent<ZestLib::StringValue>();
        sentence = w.Create("Sentence")->AddComponent<ZestLib::StringValue>();
        dayAudio = w.Create("Day Audio")->AddComponent<ZestLib::AudioValue>();
        onDayAudio = w.Create("On Day Audio")->AddComponent<ZestLib::AudioValue>();
        finger = w.Create("Finger")->AddComponent<Tessel::Tidbits::TweenToTarget>();
        activities = w.Create("Activities");
        for (int i = 0; i < 2; ++i) {
            auto* picture = w.Create("Activity " + std::to_string(i), activities);
            picture->GetTransform()->SetPosition({-2.0f + 4 * i, -3, 0});
            picture->AddComponent<engine::SpriteRenderer>();
            picture->AddComponent<Tessel::Tidbits::DragAndDrop>();
            // Just the highlight's renderer is off. The picture's own stays on, which lets a test
            // tell the two apart.
            w.Create("Highlight", picture)->AddComponent<engine::SpriteRenderer>()->SetEnabled(false);
        }
        logic->SpeechTargetVocab = vocab;
        logic->DayAndActivityStringValue = sentence;
        logic->DayAudioValue.emplace_back(dayAudio);
        logic->OnTheDayAudioValues.emplace_back(onDayAudio);
        logic->FingerTweenToTarget = finger;
        logic->ActivityList = activities->GetTransform();
        w.Step();
    }

    // The order matters: the day is chosen first and its information read after. Once the week is
    // finished there is no current day to read, so the second call is left out. The first call on
    // a new fixture gives Monday.
    void NextDay() {
        logic->GoToNextDay();
        if (!logic->IsFinished()) logic->GetCurrentDayInformation();
    }
    void TapDay(int i) { TapAt(-3.0f + static_cast<float>(i), 3); }
};

} // namespace

TEST(CallItADayLogic, TheWeekRunsMondayToSundayThenFinishes) {
    Week week;
    const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 7; ++i) {
        week.NextDay();
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(week.logic->IsFinished());
        // The stored value is optional. Comparing it with an optional makes an empty value a plain
        // failure instead of a read of nothing.
        EXPECT_EQ(week.vocab->value, std::optional<std::string>(names[i]));
        EXPECT_EQ(week.dayAudio->resource, std::optional<std::string>(std::string("Word_") + names[i]));
        EXPECT_EQ(week.onDayAudio->resource, std::optional<std::string>(std::string("Word_on_") + names[i]));
        EXPECT_EQ(week.finger->target.Get(), week.days[static_cast<std::size_t>(i)]->GetTransform());
    }
    week.NextDay();
    EXPECT_TRUE(week.logic->IsFinished());
    // A ninth call must not start again at Monday.
    week.NextDay();
    EXPECT_TRUE(week.logic->IsFinished()) << "stays finished";
}

TEST(CallItADayLogic, OnlyTheCurrentDaysTapCounts) {
    Week week;
    week.NextDay(); // Monday
    week.TapDay(0);
    EXPECT_TRUE(week.logic->HaveTaped());
    week.NextDay(); // Tuesday
    // Moving on clears the tap made on Monday; otherwise Tuesday would count as tapped from the
    // start.
    EXPECT_FALSE(week.logic->HaveTaped());
    week.TapDay(0);
    EXPECT_FALSE(week.logic->HaveTaped()) << "Monday's tap no longer counts";
    week.logic->SetCurrentDayClickable(false);
    week.TapDay(1);
    EXPECT_FALSE(week.logic->HaveTaped()) << "the day is not clickable";
    week.logic->SetCurrentDayClickable(true);
    week.TapDay(1);
    // The same tap at the same place counts again, which shows that the refusal above came from
    // the switch and not from a tap that missed the plate.
    EXPECT_TRUE(week.logic->HaveTaped());
}

TEST(CallItADayLogic, TheDaysPartsAndTheActivitiesFollowTheScene) {
    Week week;
    for (int i = 0; i < 3; ++i) week.NextDay(); // Wednesday
    auto* wednesday = week.days[2];
    week.logic->SetSetCurrentDayHighlight(true);
    EXPECT_TRUE(wednesday->Find("Label_HighLight")->ActiveSelf());
    // For the day this acts on the collider that receives a drop, while SetActivityDragable below
    // acts on the pictures' own drag components.
    week.logic->SetCurrentDayDragable(true);
    EXPECT_TRUE(wednesday->Find("TargetCollision")->GetComponent<engine::BoxCollider2D>()->Enabled());

    week.logic->GetActivityInformation();
    // The finger starts from the first picture, which the fixture placed at x -2 + 4 * 0 = -2.
    EXPECT_EQ(week.finger->startPoint, (engine::Vector3{-2, -3, 0}));
    week.logic->SetActivityHighlight(true);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(week.activities->Find("Activity " + std::to_string(i) + "/Highlight")->GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_TRUE(week.activities->Find("Activity 0")->GetComponent<engine::SpriteRenderer>()->Enabled()) << "shown pictures are no highlight";
    week.logic->SetActivityDragable(false);
    EXPECT_FALSE(week.activities->Find("Activity 1")->GetComponent<Tessel::Tidbits::DragAndDrop>()->Enabled());

    auto* picture = week.activities->Find("Activity 1")->GetTransform();
    week.logic->SetSelectedImagePosition(picture);
    EXPECT_EQ(picture->Parent(), wednesday->GetTransform());
    // A local position of zero puts the picture on its new parent: from (2, -3) it goes to
    // Wednesday's plate at (-1, 3).
    EXPECT_EQ(picture->LocalPosition(), (engine::Vector3{}));

    // No picture is dropped in this test, so the words that go into the sentence are set by hand.
    week.logic->SelectActivityString = "go swimming";
    week.logic->SetSpeechArgument();
    EXPECT_EQ(week.sentence->value, std::optional<std::string>("On Wednesday I go swimming."));
}
