// The grown-up gate and the settings behind it.
#include "shell/settings/MathProblemVerification.h"
#include "shell/settings/ParentalControls.h"
#include "shell/settings/ZestSchoolSettings.h"

#include "foundation/region/RegionManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Preferences.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

using ZestLib::MathProblemVerification;
using ZestLib::ZestSchoolSettings;

// Checks the multiplication problem that guards the grown-up settings, then the stored settings
// themselves. The gate picks two factors when it starts or is randomized, compares the typed text
// with their product and raises a success or failure event. The settings are read through two
// classes that share stored values, and one setting can be overridden by another.
TEST(GrownUpGateTest, FactorsStayFromThreeToNineAndOnlyTheProductPasses) {
    testing_support::TestWorld world;
    auto* gate = world.Create("Gate")->AddComponent<MathProblemVerification>();
    std::vector<std::string> events;
    gate->verificationSuccess.AddListener([&] { events.push_back("success"); });
    gate->verificationFailed.AddListener([&] { events.push_back("failed"); });
    world.Step();
    EXPECT_GE(gate->inputA, 3) << "set when the component starts";
    std::set<int> seen;
    // Fixed seeds make the run repeatable, and 200 of them are enough to meet each of the seven
    // values from 3 to 9, both ends included.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        gate->Randomize();
        for (int f : {gate->inputA, gate->inputB}) {
            ASSERT_GE(f, 3);
            ASSERT_LE(f, 9);
            seen.insert(f);
        }
    }
    EXPECT_EQ(seen.size(), 7u);
    const int a = gate->inputA, b = gate->inputB;
    const std::string right = std::to_string(a * b);
    // Five wrong answers: one too high, empty, a stray letter after or before the product, and a
    // bare sign. Each must raise one failure.
    for (const std::string& typed :
         {std::to_string(a * b + 1), std::string(), right + "x", "x" + right, std::string("-")}) {
        gate->valueForAttempt = typed;
        gate->AttemptVerification();
    }
    EXPECT_EQ(gate->inputA, a) << "a failure keeps the problem";
    // Spaces around the right answer are ignored.
    gate->valueForAttempt = " " + right + " ";
    gate->AttemptVerification();
    EXPECT_EQ(events,
              (std::vector<std::string>{"failed", "failed", "failed", "failed", "failed", "success"}));
}

TEST(GrownUpSettingsTest, DefaultsAndStoredValues) {
    testing_support::TestWorld world;
    // The defaults are read before anything is stored.
    EXPECT_TRUE(ZestLib::ParentalControls::AllowFlatulence());
    EXPECT_FALSE(ZestSchoolSettings::EnableExperimentalFeatures());
    EXPECT_FALSE(ZestSchoolSettings::UseDevRegion());
    ZestLib::ParentalControls::SetAllowFlatulence(false);
    ZestSchoolSettings::SetEnableExperimentalFeatures(true);
    engine::Preferences::Reload(); // saved at once: the file holds them
    EXPECT_FALSE(ZestSchoolSettings::AllowFlatulence());
    // The fallback of -5 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Preferences::GetInt("AllowFlatulence", -5), 0);
    EXPECT_TRUE(ZestSchoolSettings::EnableExperimentalFeatures());
    ZestSchoolSettings::SetEnableExperimentalFeatures(false);
    // The stored flag is off at this point, so the region alone turns the features on.
    ZestSchoolSettings::SetUseDevRegion(true);
    EXPECT_TRUE(ZestSchoolSettings::EnableExperimentalFeatures()) << "the development region turns them on";
    EXPECT_EQ(ZestSchoolSettings::CloudUrl(), ZestLib::RegionManager::CloudUrl());
    engine::Preferences::SetInt("AllowFlatulence", 2);
    EXPECT_FALSE(ZestLib::ParentalControls::AllowFlatulence()) << "only 1 means on";
}
