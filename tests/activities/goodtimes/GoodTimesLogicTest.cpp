// The clock on a small scene made in code: a hand, twelve marks a twelfth of a turn apart (12 at 0°,
// clockwise), twelve displays and twelve silent clips; driven as the template drives it.
#include "activities/goodtimes/GoodTimesLogic.h"

#include "widgets/WidgetWorld.h"

#include "widgets/clickables/Clickable.h"

#include "foundation/values/IntValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::SceneObject;
using Mode = GoodTimesLogic::StatusSwitch;

namespace {

// The z angle grows anticlockwise while the hours run clockwise, so each hour takes 30 degrees off
// a full turn: hour 3 gives 270 and hour 5 gives 210. Hour 12 gives 360, which the outer fmod
// brings to 0.
float MarkAngle(int hour) { return std::fmod(360.0f - 30.0f * static_cast<float>(hour % 12), 360.0f); }

// Brings the angle into 0 to 360 so that it can be compared with MarkAngle. fmod keeps the sign of
// its input, so -90 stays -90 and needs the extra turn to become 270.
float ZOf(const SceneObject* o) {
    const float z = std::fmod(o->GetTransform()->EulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

// The scene and a record of what the logic reports. Listeners add to the counters and to
// `correct`, so a test acts on the clock and then reads what came out of it.
struct Clock : widgets_test::WidgetWorld {
    SceneObject* root = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* marks = nullptr;
    SceneObject* digits = nullptr;
    GoodTimesLogic* logic = nullptr;
    ZestLib::IntValue* question = nullptr;
    engine::AudioSource* voice = nullptr;
    std::vector<int> correct;
    int incorrect = 0, turnStarts = 0, turnEnds = 0;

    // A markCount below 12 leaves out the last hours, and thirdMarkName changes only the name of
    // mark 3, not its place or angle.
    explicit Clock(int asked, bool china = false, int markCount = 12, const char* thirdMarkName = "3") {
        question = w.Create("Question")->AddComponent<ZestLib::IntValue>();
        question->value = asked;
        hand = w.Create("Hand");
        marks = w.Create("Marks");
        for (int h = 1; h <= markCount; ++h) {
            auto* mark = w.Create(h == 3 ? std::string(thirdMarkName) : std::to_string(h), marks);
            // 0.5236 is a twelfth of a turn in radians, so mark 3 stands at about (3, 0) and mark
            // 12 at about (0, 3). Neighbours are about 1.55 apart, so their 0.6 boxes do not
            // overlap and a tap meets one mark.
            mark->GetTransform()->SetPosition({3 * std::sin(h * 0.5236f), 3 * std::cos(h * 0.5236f), 0});
            mark->GetTransform()->SetEulerAngles({0, 0, MarkAngle(h)});
            mark->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
            mark->AddComponent<ZestLib::Clickable>();
        }
        digits = w.Create("Digits");
        // All displays start switched off, so one that is on later was switched on by the logic.
        for (int h = 1; h <= 12; ++h) w.Create("Digit " + std::to_string(h), digits)->SetActive(false);
        voice = w.Create("Voice")->AddComponent<engine::AudioSource>();

        root = w.Create("Good Times");
        // The root is off while the logic is added and wired, because Awake must find the hand,
        // marks, displays and question already set.
        root->SetActive(false);
        logic = root->AddComponent<GoodTimesLogic>();
        logic->chinaRegion = china;
        logic->hourClock = hand->GetTransform();
        logic->cursorTime = marks->GetTransform();
        logic->digitTime = digits->GetTransform();
        logic->correctValue = question;
        logic->freeAudioSource = voice;
        for (int h = 1; h <= 12; ++h) logic->audioClips.push_back(engine::AudioClip::Create("Word_" + std::to_string(h), 100, 1, 8000));
        // The listeners are in place before the root is switched on, so a report made while the
        // clock resets would be counted too.
        logic->selectedCorrect.AddListener([this](int hour) { correct.push_back(hour); });
        logic->selectedIncorrect.AddListener([this] { ++incorrect; });
        logic->onTweenPlayStart.AddListener([this] { ++turnStarts; });
        logic->onTweenPlayEnd.AddListener([this] { ++turnEnds; });
        root->SetActive(true); // Awake: collects, resets
    }

    /// Steps by the hour, as a child would: from the current hour up or down to `hour`.
    void StepTo(int hour) {
        while (logic->CurrentTime() != hour) logic->AddTime();
    }
    // Runs whole frames of 0.02 s: 0.74 s is 37 frames. Rounding matters because a quotient just
    // below 37 would otherwise be cut to 36.
    void StepFor(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) w.Step(0.02f);
    }
    // Gives the hour of the single display that is on, 0 when none is, and -1 when more than one
    // is, so a comparison with an hour also proves that the others are off.
    int ShownDisplay() const {
        int shown = 0;
        for (int i = 0; i < digits->ChildCount(); ++i)
            if (digits->GetTransform()->GetChild(i)->Owner()->ActiveSelf()) shown = shown ? -1 : i + 1;
        return shown;
    }
};

} // namespace

TEST(GoodTimesLogic, StartsAtTheDefaultHourUnlessThatIsTheQuestion) {
    // With 3 asked in the China build, the default hour would already be the answer, so the clock
    // starts at 12. With 12 asked in the global build it still starts at 12, and nothing may be
    // reported for that.
    struct Case {
        bool china;
        int asked, start;
    } cases[] = {{false, 5, 12}, {false, 12, 12}, {true, 5, 3}, {true, 3, 12}};
    for (const auto& c : cases) {
        Clock clock(c.asked, c.china);
        SCOPED_TRACE(testing::Message() << "china " << c.china << " asked " << c.asked);
        EXPECT_EQ(clock.logic->DefualtTime(), c.china ? 3 : 12);
        EXPECT_EQ(clock.logic->CurrentTime(), c.start);
        EXPECT_EQ(clock.ShownDisplay(), c.start);
        EXPECT_NEAR(ZOf(clock.hand), MarkAngle(c.start), 0.01f);
        EXPECT_TRUE(clock.correct.empty());
        EXPECT_EQ(clock.incorrect, 0);
    }
}

TEST(GoodTimesLogic, QuestionTwelveTurnsTheHandAFullCircleInTheGlobalBuild) {
    // (china, how the child reaches 12): the turn only in the global build with the left clock, and
    // not when stepping down from 1 (the record says 0 then).
    struct Case {
        bool china;
        const char* how;
        bool turns;
    } cases[] = {{false, "tap", true}, {false, "up from 11", true}, {false, "down from 1", false}, {true, "tap", false}};
    for (const auto& c : cases) {
        Clock clock(12, c.china);
        SCOPED_TRACE(testing::Message() << "china " << c.china << " " << c.how);
        const std::string how = c.how;
        if (how == "up from 11") {
            // The clock starts at 12, so both stepping cases must first leave it, which costs one
            // wrong answer.
            clock.logic->SubtractTime(); // 11, wrong
            clock.logic->AddTime();
        } else if (how == "down from 1") {
            clock.logic->AddTime(); // 1, wrong
            clock.logic->SubtractTime();
        } else {
            // The hand already stands at 12, so this also shows that a tap on the current hour
            // counts as an answer.
            clock.TapAt(0, 3); // the mark 12
        }
        const int wrongFirst = how == "tap" ? 0 : 1;
        EXPECT_EQ(clock.incorrect, wrongFirst);
        if (!c.turns) {
            EXPECT_EQ(clock.correct, std::vector<int>{12});
            EXPECT_EQ(clock.turnStarts, 0);
            continue;
        }
        EXPECT_EQ(clock.turnStarts, 1);
        // The right answer is held back until the turn is over; without a turn it is reported at
        // once, as checked above.
        EXPECT_TRUE(clock.correct.empty());
        // 37 frames bring the hand to about the half turn; the 40 frames that follow make 1.54 s
        // in all, by which time the turn must have ended.
        clock.StepFor(0.74f);
        EXPECT_NEAR(ZOf(clock.hand), 180.0f, 3.0f) << "halfway round";
        EXPECT_TRUE(clock.correct.empty());
        clock.StepFor(0.80f);
        EXPECT_EQ(clock.turnEnds, 1);
        EXPECT_EQ(clock.correct, std::vector<int>{12});
        // Adding one degree before the fmod puts 359.99 and 0.01 both close to 1; compared
        // directly with 0, the first would seem a full turn away.
        EXPECT_NEAR(std::fmod(ZOf(clock.hand) + 1.0f, 360.0f), 1.0f, 0.05f) << "back at the twelfth";
        EXPECT_EQ(clock.incorrect, wrongFirst);
    }
}

TEST(GoodTimesLogic, EachModeShowsSpeaksAndReportsItsOwnWay) {
    struct Case {
        Mode mode;
        bool showsDisplay, speaks, reports;
    } cases[] = {{Mode::Left, false, false, true}, {Mode::Right, true, false, true}, {Mode::Both, true, true, false}};
    for (const auto& c : cases) {
        Clock clock(5);
        SCOPED_TRACE(static_cast<int>(c.mode));
        clock.logic->ChangeStatus(static_cast<int>(c.mode));
        clock.StepTo(4);
        // Stepping from 12 to 4 may already have reported wrong hours, so the count is taken here
        // and only the step to 5 is judged.
        const int reportsBefore = static_cast<int>(clock.correct.size()) + clock.incorrect;
        clock.logic->AddTime(); // 4 → 5
        EXPECT_EQ(clock.logic->CurrentTime(), 5);
        // A mode without the display leaves the one from the start, 12, switched on although the
        // hour has changed.
        EXPECT_EQ(clock.ShownDisplay(), c.showsDisplay ? 5 : 12);
        // The source may have no clip yet, so the clip is tested before its name is read.
        EXPECT_EQ(clock.voice->Clip() && clock.voice->Clip()->Name() == "Word_5", c.speaks);
        EXPECT_EQ(clock.correct, c.reports ? std::vector<int>{5} : std::vector<int>{});
        if (!c.reports) { EXPECT_EQ(clock.incorrect + static_cast<int>(clock.correct.size()), reportsBefore); }
        if (c.mode != Mode::Right) { EXPECT_NEAR(ZOf(clock.hand), MarkAngle(5), 0.01f); }
    }
}

TEST(GoodTimesLogic, StepsWrapRoundAndKeepTheUnwrappedRecord) {
    Clock clock(5);
    clock.StepTo(12);
    clock.logic->AddTime();
    EXPECT_EQ(clock.logic->CurrentTime(), 1);
    EXPECT_EQ(clock.logic->LastTime(), 13);
    clock.logic->SubtractTime();
    EXPECT_EQ(clock.logic->CurrentTime(), 12);
    EXPECT_EQ(clock.logic->LastTime(), 0);
    // The record is 0 here but the hour is 12, and the result is 11: a step counts from the
    // wrapped hour, not from the record.
    clock.logic->SubtractTime();
    EXPECT_EQ(clock.logic->LastTime(), 11);
}

TEST(GoodTimesLogic, TheHandSnapsToTheNearestMarkAndATieKeepsTheTwelfth) {
    // Away from the ties the nearer mark wins: 344 is 14 from mark 1 at 330 and 16 from the
    // twelfth, and 316 is 14 from mark 1 and 16 from mark 2 at 300.
    struct Case {
        float angle;
        int hour;
    } cases[] = {{355, 12}, {5, 12}, {345, 12}, {344, 1}, {316, 1}, {200, 5}, {195, 5}, {105, 8}};
    // 345: |360 − 345| = 15 ties with mark 1 at 330, so the twelfth stays; 195 lies between 5 (210) and 6
    // (180) and 105 between 8 and 9: the earlier mark is found first and the later is not strictly nearer.
    for (const auto& c : cases) {
        // No case ends at 3, so each release must count exactly one wrong answer, even where the
        // hand returns to the 12 it started from.
        Clock clock(3);
        SCOPED_TRACE(c.angle);
        clock.hand->GetTransform()->SetEulerAngles({0, 0, c.angle});
        clock.logic->RotateHourHand(clock.hand);
        const int expected = c.hour;
        EXPECT_EQ(clock.logic->CurrentTime(), expected);
        EXPECT_NEAR(ZOf(clock.hand), MarkAngle(expected), 0.01f);
        EXPECT_EQ(clock.incorrect, 1);
    }
}

TEST(GoodTimesLogic, AThinClockIsLoggedAndAMisnamedMarkIgnoresItsTap) {
    // Only the marks 1 to 6 exist, so on the way to 9 the hand moves for the last time at 6.
    Clock thin(5, false, 6);
    EXPECT_GT(thin.w.CountLog(engine::LogType::Error, "fewer than 12 hour marks"), 0);
    thin.logic->ChangeStatus(static_cast<int>(Mode::Both));
    thin.StepTo(9); // no mark for 9: the hand stays where it was, the display still shows
    EXPECT_EQ(thin.ShownDisplay(), 9);
    EXPECT_NEAR(ZOf(thin.hand), MarkAngle(6), 0.01f);

    Clock named(5, false, 12, "three");
    EXPECT_GT(named.w.CountLog(engine::LogType::Warning, "\"three\" is not named by an hour"), 0);
    // The tap lands on the mark named "three" and changes neither the hour nor the count. The tap
    // on mark 4 then shows that the other marks still answer.
    named.TapAt(3 * std::sin(3 * 0.5236f), 3 * std::cos(3 * 0.5236f));
    EXPECT_EQ(named.incorrect, 0);
    EXPECT_EQ(named.logic->CurrentTime(), 12);
    named.TapAt(3 * std::sin(4 * 0.5236f), 3 * std::cos(4 * 0.5236f));
    EXPECT_EQ(named.logic->CurrentTime(), 4);
    EXPECT_EQ(named.incorrect, 1);
}
