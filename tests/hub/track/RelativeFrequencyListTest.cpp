// Weighted lists: draws in proportion to the weights, weightless and empty lists, nested lists.
#include "hub/track/ForegroundDecoration.h"
#include "hub/track/RelativeFrequencyList.h"

#include "support/TestWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds weighted lists as scene objects whose children carry the weights, then draws from them
// many times and compares the counts with the expected shares. The generator is seeded before each
// test, so the draws repeat from run to run. A list reads its children once, so the helpers must
// add entries before the first draw. A draw that gives nothing is counted as "none".
class FrequencyList : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    void SetUp() override { engine::Random::InitState(7); }

    RelativeFrequencyList* List(engine::SceneObject* parent, std::initializer_list<std::pair<const char*, float>> entries) {
        auto* list = tw.Create("List", parent)->AddComponent<RelativeFrequencyList>();
        for (auto [name, weight] : entries) Entry(list, name, weight);
        return list;
    }
    void Entry(RelativeFrequencyList* list, const char* name, float weight) {
        tw.Create(name, list->Owner())->AddComponent<InfiniteMap::ForegroundDecoration>()->frequency = weight;
    }
    static std::map<std::string, int> Draws(RelativeFrequencyList* list, int n) {
        std::map<std::string, int> counts;
        for (int i = 0; i < n; ++i) {
            engine::SceneObject* o = list->GetRandomElement();
            ++counts[o ? o->Name() : "none"];
        }
        return counts;
    }
};

TEST_F(FrequencyList, DrawsInProportionToTheWeights) {
    auto* list = List(nullptr, {{"Rare", 1}, {"Never", 0}, {"Common", 3}});
    tw.Create("Plain", list->Owner()); // no weight of its own: not an entry
    auto counts = Draws(list, 4000);
    EXPECT_EQ(counts.count("Never"), 0u);
    EXPECT_EQ(counts.count("none"), 0u);
    // Common holds 3 of the total weight 1 + 0 + 3 = 4, so its share is 0.75. Over 4000 draws the
    // margin of 0.03 allows 120 draws either way.
    EXPECT_NEAR(counts["Common"] / 4000.0, 0.75, 0.03);
    EXPECT_FLOAT_EQ(list->MaxRandomKey(), 4);

    // Built once: later children are not seen.
    Entry(list, "Late", 100);
    // If it were seen, a weight of 100 beside the existing 4 would win nearly every draw.
    EXPECT_EQ(Draws(list, 200).count("Late"), 0u);
    EXPECT_NE(list->GetRandomElement<InfiniteMap::ForegroundDecoration>(), nullptr);
}

TEST_F(FrequencyList, NestedListsAreDrawnFromInTurn) {
    auto* outer = List(nullptr, {{"Tree", 1}});
    auto* flowers = List(outer->Owner(), {{"Tulip", 1}, {"Rose", 1}});
    // The inner list weighs 3 against the tree's 1, whatever its own entries add up to. The
    // flowers together get 3/4 of the draws, about 1500 each, so the bound of 1000 below leaves
    // ample room.
    flowers->frequency = 3;
    auto counts = Draws(outer, 4000);
    EXPECT_EQ(counts.count("List"), 0u);
    EXPECT_NEAR((counts["Tulip"] + counts["Rose"]) / 4000.0, 0.75, 0.03);
    EXPECT_GT(counts["Tulip"], 1000);
}

TEST_F(FrequencyList, EmptyWeightlessAndTooDeepListsGiveNone) {
    const std::string error = "The children elements need to implement IFrequency.";
    EXPECT_EQ(List(nullptr, {})->GetRandomElement(), nullptr);
    EXPECT_EQ(List(nullptr, {{"Zero", 0}})->GetRandomElement(), nullptr);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, error), 2);

    // A negative weight counts as 0, with a warning.
    auto* mixed = List(nullptr, {{"Negative", -2}, {"Good", 1}});
    // With the negative weight taken as 0, Good holds the whole range and wins all 200 draws.
    EXPECT_EQ(Draws(mixed, 200)["Good"], 200);
    EXPECT_EQ(tw.CountLog(engine::LogType::Warning, "Negative in List is below 0"), 1);

    // Nine levels deep: taken for a loop.
    RelativeFrequencyList* deep = List(nullptr, {});
    RelativeFrequencyList* inner = deep;
    // Each pass hangs a new list under the last one, so kMaxDepth lists lie below the outermost
    // and the only entry is one level too far down.
    for (int level = 0; level < RelativeFrequencyList::kMaxDepth; ++level) inner = List(inner->Owner(), {});
    Entry(inner, "Bottom", 1);
    EXPECT_EQ(deep->GetRandomElement(), nullptr);
    // Drawn from directly, the innermost list has no depth to cross, so the failure above comes
    // from the nesting and not from the entry.
    EXPECT_EQ(inner->GetRandomElement()->Name(), "Bottom");
}

} // namespace
