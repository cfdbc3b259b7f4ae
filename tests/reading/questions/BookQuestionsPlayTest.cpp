// The book questions as a session plays them after "The Big Hat": the template launched with a unit of
// the real course and answered by the pointer as a child would, the results kept on the device.
#include "reading/books/BookComprehensionLogic.h"
#include "reading/books/BookDetailType.h"
#include "reading/books/BookSequenceType.h"
#include "reading/books/DetailCard.h"

#include "support/ActivityHarness.h"

#include "widgets/highlight/ColorAnima.h"
#include "widgets/highlight/FillHighlight.h"

#include "learning/course/CourseManager.h"
#include "learning/service/LocalData.h"
#include "learning/service/LocalDataCommand.h"

#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/GuidValue.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using engine::SceneObject;
using engine::Vector3;

namespace {

struct Play : testing_support::ActivityHarness {
    std::string activityID;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        const ZestLib::Course* course = ZestLib::CourseManager::ActiveCourse();
        for (const auto& section : course->Sections)
            for (const auto& activity : section.Activities)
                if (activity.InteractionCode == "BookQuestions") activityID = activity.ID.ToString();
        ZestLib::LocalData::Instance()->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID)",
                                                {{"ActivityID", activityID}});
        return Launch("BookQuestions", unit);
    }
    bool Shown(const char* path) {
        return world().StepUntil([&] { return Find(path) && Find(path)->ActiveInHierarchy(); }, 10);
    }
    /// Waits for the state, as the child waits for the prompt.
    bool In(const char* state) {
        return world().StepUntil([&] {
            auto* s = Find(std::string("Flow/") + state);
            return s && s->GetComponent<ZestLib::MachineState>() && s->GetComponent<ZestLib::MachineState>()->IsActive();
        }, 10);
    }
    static float Distance(SceneObject* a, SceneObject* b) {
        return (a->GetTransform()->Position() - b->GetTransform()->Position()).Magnitude();
    }
    /// Encounter ID → the results kept for it, in the order written.
    std::map<std::string, std::string> Results() {
        return ZestLib::LocalData::Instance()->WithReader(
            "select EncounterID, Result from Progress order by CompletedAt, rowid", [](ZestLib::SqlReader& r) {
                std::map<std::string, std::string> out;
                while (r.Read()) out[r.GetString(0)] += std::to_string(static_cast<int>(r.GetDouble(1)));
                return out;
            });
    }
    std::string Encounter(const char* tuple) {
        auto* v = Find(std::string("Arguments/") + tuple + "/EncounterID")->GetComponent<ZestLib::GuidValue>();
        return v->value.ToString();
    }
};

} // namespace

TEST(BookQuestionsPlay, TheThreeQuestionsAboutTheBigHatAreAnsweredByTapsAndDrags) {
    Play p;
    ASSERT_TRUE(p.Start(1));

    // Who has the big hat? The dog is covered and the cat's border starts to glow; then the cat.
    ASSERT_TRUE(p.In("Who Play"));
    ASSERT_TRUE(p.Find("Who/Card 1")->ActiveInHierarchy());
    p.Tap(p.Find("Who/Card 2"));
    p.world().Steps(3);
    EXPECT_TRUE(p.Find("Who/Card 2/Disable")->ActiveSelf());
    EXPECT_TRUE(p.Find("Who/Card 1/Border")->GetComponent<ColorAnima>()->Enabled());
    ASSERT_TRUE(p.In("Who Play"));
    p.Tap(p.Find("Who/Card 1"));
    EXPECT_TRUE(p.Find("Who")->GetComponent<ZestLib::BookComprehensionLogic>()->IsTarget());

    // What colour is the hat? Red is wrong and yellow pulses; then yellow.
    ASSERT_TRUE(p.In("Colour Play"));
    EXPECT_FALSE(p.Find("Who")->ActiveSelf());
    auto* detail = p.Find("Colour")->GetComponent<ZestLib::BookDetailType>();
    ASSERT_TRUE(detail->correctCard);
    EXPECT_EQ(detail->correctCard->Owner()->Name(), "Card 2");
    p.Tap(p.Find("Colour/Answers/Card 1"));
    p.world().Step();
    EXPECT_EQ(detail->correctCard->correctHighlight->_flashCount, ZestLib::DetailCard::kPulses);
    ASSERT_TRUE(p.In("Colour Play"));
    p.Tap(p.Find("Colour/Answers/Card 2"));

    // Story order: the cat dropped on the first place slides home; then hat, cat and park in turn.
    ASSERT_TRUE(p.In("Order Play"));
    auto* sequence = p.Find("Order")->GetComponent<ZestLib::BookSequenceType>();
    EXPECT_EQ(sequence->sequenceCards.size(), 3u);
    SceneObject* cat = p.Find("Order/Row/Card 2");
    const Vector3 home = cat->GetTransform()->Position();
    p.Drag(cat, p.Find("Order/Place 1")->GetTransform()->Position());
    p.world().Steps(40);
    EXPECT_NEAR((cat->GetTransform()->Position() - home).Magnitude(), 0, 1e-3f);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        SceneObject* card = p.Find("Order/Row/Card " + std::to_string(n));
        ASSERT_NE(card, nullptr);
        SceneObject* place = p.Find("Order/Place " + std::to_string(n));
        p.Drag(card, place->GetTransform()->Position());
        EXPECT_EQ(card->GetTransform()->Parent()->Owner()->Name(), "Order");
        p.world().Steps(40);
        EXPECT_LT(Play::Distance(card, place), 1e-3f);
        EXPECT_EQ(sequence->sequenceCards.size(), static_cast<std::size_t>(3 - n));
    }
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;

    // Each answer was kept: the first pick of each choice wrong (0), then right (1).
    const auto results = p.Results();
    EXPECT_EQ(results.at(p.Encounter("Who")), "01");
    EXPECT_EQ(results.at(p.Encounter("Colour")), "01");
    for (const char* card : {"Order/Card 1", "Order/Card 2", "Order/Card 3"}) EXPECT_EQ(results.at(p.Encounter(card)), "1") << card;

    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_EQ(p.Activity(), nullptr);
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

TEST(BookQuestionsPlay, TheSecondUnitTakesItsCardsFromTheCourseAndTheColourWaitsForItsQuestion) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    ASSERT_TRUE(p.In("Who Play"));
    p.Tap(p.Find("Who/Card 3"));
    ASSERT_TRUE(p.In("Colour Intro"));
    // A tap while the question is still being asked is not taken.
    p.Tap(p.Find("Colour/Answers/Card 3"));
    EXPECT_TRUE(p.Results().count(p.Encounter("Colour")) == 0);
    ASSERT_TRUE(p.In("Colour Play"));
    auto* detail = p.Find("Colour")->GetComponent<ZestLib::BookDetailType>();
    ASSERT_TRUE(detail->correctCard);
    EXPECT_EQ(detail->correctCard->Owner()->Name(), "Card 3");
    p.Tap(p.Find("Colour/Answers/Card 3"));
    ASSERT_TRUE(p.In("Order Play"));
    EXPECT_EQ(p.Results().at(p.Encounter("Who")), "1");
    EXPECT_EQ(p.Results().at(p.Encounter("Colour")), "1");
}
