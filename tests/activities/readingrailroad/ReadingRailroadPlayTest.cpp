// The railroad as a session plays it: the train rolling left with new cars coupled as cars pass the new-car
// line, a wrong car tapped (greyed), the cat car tapped (the bug rides on the next car), and a second cat
// car tapped, until its task "Finished".
#include "activities/readingrailroad/ReadingRailroad.h"

#include "support/ActivityHarness.h"

#include "widgets/clickables/Clickable.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the launched railroad and judges it by named scene objects, the counters under Values and
// the controller's list of held cars. Start lets the train roll for a while before it returns, so
// the tests begin with a moving train, and positions have to be compared with tolerances or
// limits.
struct Play : testing_support::ActivityHarness {
    ReadingRailroad* logic = nullptr;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("ReadingRailroad", unit)) return false;
        logic = Find("Logic")->GetComponent<ReadingRailroad>();
        // These steps bring the train into motion; in unit 1 the third car has been coupled by
        // their end.
        world().Steps(30);
        return logic != nullptr;
    }
    int Value(const char* name) const { return Find(std::string("Values/") + name)->GetComponent<ZestLib::IntValue>()->value; }
    // Cars are numbered from 1 in the order they join. Null means a car not yet made or already
    // taken off.
    engine::SceneObject* Car(int n) const { return Find("TrainSpawn/Car " + std::to_string(n)); }
};

} // namespace

TEST(ReadingRailroadPlay, TheCatCarsAreTappedAndTheBugRidesBehindTheFirst) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    EXPECT_TRUE(p.Find("Prompt/TargetText")->ActiveSelf()) << "icons on the cars, the word as the prompt";
    EXPECT_FALSE(p.Find("Prompt/TargetImage")->ActiveSelf());
    ASSERT_NE(p.Car(3), nullptr) << "the second car passed the new-car line";
    ASSERT_EQ(p.logic->heldCars.size(), 3u);
    EXPECT_NEAR(p.Car(3)->GetTransform()->Position().x - p.Car(2)->GetTransform()->Position().x, 2.0f, 0.05f);
    const float x = p.Car(1)->GetTransform()->Position().x;
    EXPECT_LT(x, 0.5f) << "the train rolls left";

    // The dog has to be tapped before the cat: after the cat the bug takes over this very car, and
    // its Clickable is off.
    p.Tap(p.Car(2)); // a dog
    p.world().Steps(5);
    EXPECT_EQ(p.Value("Errors"), 1);
    p.Tap(p.Car(1)); // a cat
    p.world().Steps(5);
    EXPECT_EQ(p.Value("Correct"), 1);
    EXPECT_TRUE(p.logic->BugShown());
    EXPECT_TRUE(p.Find("TrainSpawn/Car 2/Bug/LadyBird")->ActiveSelf());
    EXPECT_FALSE(p.Find("TrainSpawn/Car 2/Icon")->ActiveSelf());
    EXPECT_FALSE(p.Car(2)->GetComponent<ZestLib::Clickable>()->Enabled());
    // The car with the bug gives up its own word, so it can no longer stand for an answer.
    EXPECT_EQ(p.Find("TrainSpawn/Car 2/Concept")->GetComponent<ZestLib::StringValue>()->value, "nonanswer");

    p.Tap(p.Car(3)); // a cat
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

TEST(ReadingRailroadPlay, CarsReachingTheEndLineLeaveTheTrain) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_TRUE(p.Find("Prompt/TargetImage")->ActiveSelf()) << "words on the cars, the picture as the prompt";
    // 480 steps, long enough for the end line to take the first car.
    p.world().Steps(60 * 8);
    EXPECT_EQ(p.Car(1), nullptr) << "the first car went past the end line";
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(p.logic->heldCars.empty());
    ASSERT_EQ(p.logic->heldCars.front().Get(), p.Car(2));
    const float x = p.Car(2)->GetTransform()->Position().x;
    p.world().Steps(20);
    ASSERT_NE(p.Car(2), nullptr);
    // The new front car has lost the one that pulled it. More than 0.2 to the left in 20 steps
    // shows that it moves without it.
    EXPECT_LT(p.Car(2)->GetTransform()->Position().x, x - 0.2f) << "the new front car rolls on";
    EXPECT_EQ(p.world().CountLog(engine::LogType::Error), 0);
}
