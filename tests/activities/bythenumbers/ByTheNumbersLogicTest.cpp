// The numbers on a small scene made in code: six numbers with tweens (a colour setter on the first
// three), a row of spots and three backgrounds; seeded.
#include "activities/bythenumbers/ByTheNumbersLogic.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Checks how six numbers rise to drawn spots, how backgrounds are drawn without repeats and how
// the first three numbers take a colour. The fixture builds the scene, links it to the logic and
// takes one step; the tests then call the logic directly and move time on by hand, because the
// pairs start by delay. Results are read from transforms, renderers and a counter raised on
// completion. Seeding comes first in the constructor, so the draws repeat from run to run.
struct Numbers {
    testing_support::TestWorld w;
    ByTheNumbersLogic* logic = nullptr;
    SceneObject* numbers = nullptr;
    SceneObject* spots = nullptr;
    std::vector<SceneObject*> backgrounds;
    int completes = 0;

    explicit Numbers(int spotCount = 6) {
        engine::Random::InitState(75);
        logic = w.Create("By the Numbers")->AddComponent<ByTheNumbersLogic>();
        numbers = w.Create("Numbers");
        for (int i = 0; i < 6; ++i) {
            auto* number = w.Create("Number " + std::to_string(i), numbers);
            auto* tween = number->AddComponent<Tessel::Tidbits::TweenToTarget>();
            tween->moveLocal = false;
            tween->changeScale = false;
            tween->changeRotation = false;
            tween->tweenTime = 0.4f;
            auto* face = w.Create("Face", number);
            face->AddComponent<engine::SpriteRenderer>();
            face->AddComponent<Tessel::Tidbits::ColorSetter>();
        }
        spots = w.Create("Spots");
        // Six spots lie at x -3 to 2, four at -3 to 0, in one row at y 1. No two share an x, so a
        // landed number's x tells its spot.
        for (int i = 0; i < spotCount; ++i) w.Create("Spot " + std::to_string(i), spots)->GetTransform()->SetPosition({-3.0f + i, 1, 0});
        for (int i = 0; i < 3; ++i) {
            backgrounds.push_back(w.Create("Background " + std::to_string(i)));
            backgrounds.back()->SetActive(false);
            logic->bgs.emplace_back(backgrounds.back());
        }
        logic->numberContain = numbers->GetTransform();
        logic->targetPosition = spots->GetTransform();
        // The listener holds the fixture's address, so a Numbers must stay where it was built.
        logic->allTweenComplete.AddListener([this] { ++completes; });
        w.Step();
    }
    engine::Vector3 At(int i) const { return numbers->GetTransform()->GetChild(i)->Position(); }
    int ShownCount() const {
        return static_cast<int>(std::count_if(backgrounds.begin(), backgrounds.end(), [](SceneObject* b) { return b->ActiveSelf(); }));
    }
};

} // namespace

TEST(ByTheNumbersLogic, BackgroundsDoNotRepeatUntilAllWereShown) {
    Numbers scene;
    for (int round = 0; round < 4; ++round) {
        // A fresh set for the round: a repeat within its three draws would leave fewer than three
        // members. Later rounds check that drawing goes on once the backgrounds are used up.
        std::set<SceneObject*> seen;
        for (int i = 0; i < 3; ++i) {
            scene.logic->ChangeShowBackground();
            EXPECT_EQ(scene.ShownCount(), 1);
            seen.insert(scene.logic->ShownBackground());
        }
        EXPECT_EQ(seen.size(), 3u) << "round " << round;
    }
}

TEST(ByTheNumbersLogic, NumbersRiseInPairsToSpotsUsedOnceEach) {
    Numbers scene;
    for (int question = 0; question < 5; ++question) {
        scene.completes = 0;
        scene.logic->ShowNumbers();
        // ShowNumbers puts the numbers below the row at once, without a step, so y above -8 means
        // that a tween has begun.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(scene.At(i), (engine::Vector3{0, -8, 0}));
        std::set<const engine::Transform*> targets;
        for (int i = 0; i < 6; ++i) targets.insert(scene.numbers->GetTransform()->GetChild(i)->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>()->target.Get());
        EXPECT_EQ(targets.size(), 6u);
        // A null target would count as a member of the set, so a size of six alone does not prove
        // six spots.
        EXPECT_FALSE(targets.count(nullptr));

        // The first pair moves at once, the second 0.5 s later.
        scene.w.Step(0.25);
        int moving = 0;
        for (int i = 0; i < 6; ++i) moving += scene.At(i).y > -8 ? 1 : 0;
        EXPECT_EQ(moving, 2);
        scene.w.Step(0.3);
        // The clock reaches 0.65 s. The second pair's wait ends inside the 0.3 s step, and this
        // one gives its tweens time to move.
        scene.w.Step(0.1);
        moving = 0;
        for (int i = 0; i < 6; ++i) moving += scene.At(i).y > -8 ? 1 : 0;
        EXPECT_EQ(moving, 4);
        EXPECT_EQ(scene.completes, 0);
        // Ten steps more make 1.65 s. With the third pair leaving at 1.0 s and 0.4 s of tween, the
        // last number lands at about 1.4 s.
        for (int s = 0; s < 10; ++s) scene.w.Step(0.1);
        EXPECT_EQ(scene.completes, 1);
        std::set<float> xs;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(scene.At(i).y, 1, 1e-4);
            xs.insert(scene.At(i).x);
        }
        EXPECT_EQ(xs.size(), 6u) << "every spot used once";
    }
}

TEST(ByTheNumbersLogic, TheShuffleIsUniform) {
    Numbers scene;
    std::map<std::array<int, 6>, int> seen;
    constexpr int kDraws = 7200;
    for (int i = 0; i < kDraws; ++i) {
        // Starting from the same order again makes a count belong to one shuffle, not to a chain
        // of them.
        scene.logic->randomArray = {0, 1, 2, 3, 4, 5};
        scene.logic->ShuffleRandomArray();
        ++seen[scene.logic->randomArray];
    }
    EXPECT_EQ(seen.size(), 720u) << "every order occurs";
    double chi = 0;
    const double expected = kDraws / 720.0;
    for (const auto& [order, n] : seen) chi += (n - expected) * (n - expected) / expected;
    // An order never drawn has no entry in the map, so its share, (0 - 10)^2 / 10 = 10, is added
    // here.
    chi += (720.0 - static_cast<double>(seen.size())) * expected;
    // 719 degrees of freedom: mean 719, standard deviation about 38; the bound is far out.
    EXPECT_LT(chi, 900);
}

TEST(ByTheNumbersLogic, TheFirstThreeTakeTheHighlightAndThinScenesKeepTheRestAtTheStart) {
    Numbers scene(4);
    EXPECT_EQ(scene.w.CountLog(engine::LogType::Error), 0);
    scene.logic->ShowNumbers();
    EXPECT_GT(scene.w.CountLog(engine::LogType::Error, "spots where six"), 0);
    for (int s = 0; s < 20; ++s) scene.w.Step(0.1);
    EXPECT_EQ(scene.completes, 1);
    int atSpots = 0;
    for (int i = 0; i < 6; ++i) atSpots += std::abs(scene.At(i).y - 1) < 1e-4 ? 1 : 0;
    EXPECT_EQ(atSpots, 4);

    auto* holder = scene.w.Create("Gold")->AddComponent<Tessel::Tidbits::ColorHolder>();
    holder->color = {1, 0.8f, 0, 1};
    scene.logic->HighLightAllCorrectNumber(holder);
    for (int i = 0; i < 6; ++i) {
        auto* face = scene.numbers->GetTransform()->GetChild(i)->Owner()->Find("Face")->GetComponent<engine::SpriteRenderer>();
        // Two truth values are compared, so the check also fails when one of the last three takes
        // the colour.
        EXPECT_EQ(face->GetColor() == holder->color, i < 3) << i;
    }
}
