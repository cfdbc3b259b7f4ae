// Distractors drawn on three fishing lines, and each hook's animator parameter, on a scene made in code.
#include "activities/whatacatch/WhatACatchLogic.h"

#include "scripting/bindings/AnimatorParameters.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Random.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Builds the list's JSON text, so {"cat", "dog"} becomes [{"targetWord": "cat"},{"targetWord":
// "dog"}]. The words are not escaped and must hold no quotes or backslashes.
std::string Items(const std::vector<std::string>& words) {
    std::string json = "[";
    for (const auto& w : words) json += std::string(json.size() > 1 ? "," : "") + R"({"targetWord": ")" + w + R"("})";
    return json + "]";
}

// A word list, the logic and four lines side by side under one parent. Three lines are the game's;
// the fourth gives a hook whose place has no parameter name.
struct Scene {
    testing_support::TestWorld w;
    WhatACatchLogic* logic = nullptr;
    std::vector<ZestLib::TupleValue*> lines;
    std::vector<ZestLib::AnimationPropertySetter*> hooks;

    explicit Scene(const std::vector<std::string>& words) {
        auto* list = w.Create("Items")->AddComponent<ZestLib::ListValue>();
        list->LoadText(Items(words));
        logic = w.Create("Logic")->AddComponent<WhatACatchLogic>();
        logic->paramItems = list;
        auto* pond = w.Create("Lines");
        for (int i = 0; i < 4; ++i) {
            auto* line = w.Create("Line" + std::to_string(i), pond);
            auto* tuple = line->AddComponent<ZestLib::TupleValue>();
            // Named like the member in the list's JSON, which is how the line's tuple takes the
            // word.
            w.Create("targetWord", line)->AddComponent<ZestLib::StringValue>();
            lines.push_back(tuple);
            hooks.push_back(w.Create("Setter", w.Create("Hook", line))->AddComponent<ZestLib::AnimationPropertySetter>());
        }
        w.Step();
    }
    // An empty text means that the line has not been given a word.
    std::string Word(int line) const {
        return lines[static_cast<std::size_t>(line)]->GetChild<ZestLib::StringValue>("targetWord")->value.value_or("");
    }
};

} // namespace

TEST(WhatACatchLogic, TheThirdLineNeverRepeatsTheFirstTwo) {
    Scene s({"cat", "dog", "sun", "hat"});
    std::set<std::string> firstWords;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // A seed of its own for each round makes a failure repeatable from the number printed. The
        // lines keep their words from the round before, and the first line must still be free to
        // take any of them.
        engine::Random::InitState(seed);
        for (int line = 0; line < 3; ++line) s.logic->RandomDistractor(s.lines[static_cast<std::size_t>(line)]);
        firstWords.insert(s.Word(0));
        ASSERT_NE(s.Word(1), s.Word(0)) << seed;
        ASSERT_NE(s.Word(2), s.Word(0)) << seed;
        ASSERT_NE(s.Word(2), s.Word(1)) << seed;
    }
    EXPECT_EQ(firstWords.size(), 4u); // a line with no earlier one can get any word
}

// The third line has no unused word left, so it repeats one of the two and a single warning is
// logged, instead of searching forever.
TEST(WhatACatchLogic, TooFewWordsForTheLinesEndsWithAWarning) {
    Scene s({"cat", "dog"});
    for (int line = 0; line < 3; ++line) s.logic->RandomDistractor(s.lines[static_cast<std::size_t>(line)]);
    EXPECT_NE(s.Word(0), s.Word(1));
    EXPECT_TRUE(s.Word(2) == "cat" || s.Word(2) == "dog");
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "every word is on an earlier line"), 1);
}

TEST(WhatACatchLogic, TheHookParameterFollowsTheLinesPlace) {
    Scene s({"cat"});
    // Set beforehand to show that binding a hook in the fourth place leaves its name as it was.
    s.hooks[3]->propertyName = "kept";
    for (auto* hook : s.hooks) s.logic->BindingFishHookAnimatorProperty(hook);
    std::vector<std::string> names;
    for (auto* hook : s.hooks) names.push_back(hook->propertyName);
    EXPECT_EQ(names, (std::vector<std::string>{"left", "center", "right", "kept"}));
}
