// The jumping game as the beehive plays it: launched from the beehive's list, three half-second holds land
// on the blocks A, B and C, each saying its letter, and Done ends it.
#include "activities/vaduverezuvuvo/LetterBlock.h"
#include "activities/vaduverezuvuvo/VaduverEzuvuvoLogic.h"

#include "support/ActivityHarness.h"

#include "hub/hive/ActivityItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VaduverEzuvuvoPlay, ThreeHoldsLandOnTheLettersAThenDoneEndsIt) {
    testing_support::ActivityHarness h;
    engine::Screen::SetSize(1600, 900);
    LetterBlock::SetSharedIndex(-1);
    ActivityItem item;
    item.InteractionCode = item.ThumbnailName = "VaduverEzuvuvo";
    h.launcher().LaunchActivityItem(item);
    ASSERT_TRUE(h.launcher().IsActivityRunning());
    auto* game = h.Find("Logic")->GetComponent<VaduverEzuvuvoLogic>();
    ASSERT_NE(game, nullptr);
    game->stinkBugProbability = game->honeycombProbability = 0; // letters only, drawn before the game starts
    h.world().Step();
    EXPECT_FLOAT_EQ(engine::Physics::Gravity().y, -20);
    int landings = 0;
    game->onLanded.AddListener([&] { ++landings; });
    h.world().Steps(90); // the character settles on the start block, the first block falls into place

    std::vector<std::string> letters;
    for (int jump = 1; jump <= 3; ++jump) {
        SCOPED_TRACE("jump " + std::to_string(jump));
        auto* target = game->SpawnedBlocks().back().Get();
        ASSERT_NE(target, nullptr);
        h.world().PressPointer({800, 450});
        h.world().Steps(30); // half a second
        h.world().ReleasePointer();
        ASSERT_TRUE(h.world().StepUntil([&] { return landings == jump || game->IsGameOver(); }, 10));
        ASSERT_FALSE(game->IsGameOver());
        auto* block = target->GetComponent<LetterBlock>();
        ASSERT_NE(block, nullptr) << "landed on " << target->Name();
        letters.push_back(block->Letter());
        EXPECT_TRUE(block->Audio() && block->Audio()->IsPlaying()) << "the block says its letter";
        h.world().Steps(60);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "C"}));
    for (const auto& e : h.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;

    h.Tap(h.Find("Screen/Done"));
    EXPECT_TRUE(h.StepUntilFinished());
    h.world().Step();
    EXPECT_FLOAT_EQ(engine::Physics::Gravity().y, engine::Physics::kDefaultGravity.y) << "the gravity goes back with the game";
}
