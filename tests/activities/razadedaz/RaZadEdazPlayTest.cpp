// The bee word game as a session plays it: the template launched with a unit of the course; the bee flies
// sound by sound, then over the word slowly and at speed, and the activity finishes with no input.
#include "activities/razadedaz/LetterOntheBallLogic.h"
#include "activities/razadedaz/OntheBallLogic.h"

#include "support/ActivityHarness.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RaZadEdazPlay, ShipIsFlownSoundBySoundToTheEnd) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("RaZadEdaz", 2));
    auto* logic = h.Find("Logic")->GetComponent<OntheBallLogic>();
    auto* tween = h.Find("Buzz/Bee")->GetComponent<Tessel::Tidbits::TweenToPoint>();
    ASSERT_TRUE(logic && tween);
    auto shownLine = [&] {
        for (int k = 0; k <= 5; ++k)
            if (h.Find("Lines/Line " + std::to_string(k))->ActiveSelf()) return k;
        return -1;
    };
    std::vector<int> linesPerMove;
    tween->onTweenStarted.AddListener([&] { linesPerMove.push_back(shownLine()); });

    engine::Vector3 bee, lastLetter;
    std::string letters;
    ASSERT_TRUE(h.world().StepUntil(
        [&] {
            if (!h.Activity()) return h.Finished();
            bee = tween->Owner()->GetTransform()->LocalPosition();
            if (logic->Letters().size() == 4) {
                lastLetter = logic->BeePoint(3);
                letters.clear();
                for (const auto& l : logic->Letters()) letters += l->Owner()->GetComponent<engine::TextMesh>()->GetText();
            }
            return h.Finished();
        },
        30));
    EXPECT_EQ(letters, "ship");
    EXPECT_EQ(linesPerMove, (std::vector<int>{-1, 1, 2, 3, 3, 0})) << "entry, sh, i, p, slow, normal";
    EXPECT_NEAR((bee - lastLetter).Magnitude(), 0, 1e-3) << "the bee ends over the last letter";
    for (const auto& e : h.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
}
