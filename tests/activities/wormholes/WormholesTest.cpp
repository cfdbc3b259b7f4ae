// The value source of Wormholes on a list made in code, over many seeded sequences.
#include "activities/wormholes/Wormholes.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Random.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list, an outlet and the value source wired together. The members below are created from w in
// their initialisers, so w has to stay declared first.
struct Holes {
    testing_support::TestWorld w;
    ZestLib::ListValue* list = w.Create("List")->AddComponent<ZestLib::ListValue>();
    ZestLib::StringValue* outlet = w.Create("Outlet")->AddComponent<ZestLib::StringValue>();
    Wormholes* holes = w.Create("Holes")->AddComponent<Wormholes>();

    // The list and the outlet are connected before the reset, so the reset already works on these
    // words. The fixed seed comes last, which makes each test's draws the same on every run.
    explicit Holes(std::vector<std::string> words) {
        list->SetFromStringList(std::move(words));
        holes->list.Reset(list);
        holes->valueOutlet.Reset(outlet);
        holes->ResetForGetNextQuesion();
        engine::Random::InitState(21);
    }
    /// Whether each value handed out was the correct one.
    std::vector<bool> Draw(int n) {
        // Compares pointers, so a value is correct only if it is the very object that CorrectValue
        // returns at that moment. Each draw must also have reached the outlet. The list must hold
        // strings and GetRandomValue must not return null here.
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) {
            ZestLib::ValueBase* v = holes->GetRandomValue();
            out.push_back(v == holes->CorrectValue());
            EXPECT_EQ(outlet->value, static_cast<ZestLib::StringValue*>(v)->value);
        }
        return out;
    }
};

} // namespace

TEST(Wormholes, EachSequenceHoldsItsCorrectValueAndNoMoreThanThreeWrongInARow) {
    Holes h({"cat", "dog", "cow", "pig"});
    ASSERT_EQ(h.holes->IncorrectValues().size(), 3u);
    // 300 sequences of four values each, with one correct value due in each.
    const std::vector<bool> drawn = h.Draw(4 * 300);
    int run = 0, longest = 0, forcedAtStart = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        run = drawn[i] ? 0 : run + 1;
        longest = std::max(longest, run);
        // Looks at the border between two sequences. After right, wrong, wrong, wrong, the next
        // sequence has to open with the correct value, so the count of wrong ones must carry over.
        if (i % 4 == 0 && i >= 3 && !drawn[i - 1] && !drawn[i - 2] && !drawn[i - 3]) {
            EXPECT_TRUE(drawn[i]) << "the value after three wrong ones, at a sequence start " << i;
            ++forcedAtStart;
        }
    }
    EXPECT_LE(longest, 3);
    EXPECT_GT(forcedAtStart, 0); // the case came up
    // A sequence hands out its own correct value; any further correct one is a forced one, after three
    // wrong ones in a row.
    for (std::size_t s = 0; s < drawn.size(); s += 4) {
        // A sequence can hold two correct values: a forced one at its start and its own later on.
        // Only the unforced ones are limited to one.
        int correct = 0, unforced = 0;
        for (std::size_t i = s; i < s + 4; ++i) {
            // Testing i >= 3 first keeps the unsigned index from wrapping below zero.
            const bool forced = i >= 3 && !drawn[i - 1] && !drawn[i - 2] && !drawn[i - 3];
            correct += drawn[i];
            unforced += drawn[i] && !forced;
        }
        EXPECT_GE(correct, 1) << "sequence at " << s;
        EXPECT_LE(unforced, 1) << "sequence at " << s;
    }
}

TEST(Wormholes, EdgeListsAndCounts) {
    {
        Holes h({"cat", "dog", "cow"});
        // Six correct ones do not fit into a sequence of four, so each place is filled with the
        // correct value.
        h.holes->correctNumberEachRandomSequence = 6; // more than the sequence holds
        for (bool correct : h.Draw(12)) EXPECT_TRUE(correct);
    }
    {
        // The only word is the correct one. It is handed out every time, with one warning for all
        // six draws.
        Holes h({"cat"});
        for (bool correct : h.Draw(6)) EXPECT_TRUE(correct);
        EXPECT_EQ(h.w.CountLog(engine::LogType::Warning, "no incorrect values"), 1);
    }
    {
        Holes h({"cat", "dog"});
        h.holes->totalNumberEachRandomSequence = 0;
        for (bool correct : h.Draw(3)) EXPECT_TRUE(correct); // sequences of one, each its correct value
        EXPECT_EQ(h.w.CountLog(engine::LogType::Warning, "taken as 1"), 1);
    }
    {
        Holes h({"cat", "dog"});
        h.holes->list.Reset(nullptr);
        // Called directly and not through Draw, which reads the value it gets. Without a list the
        // result is null and the outlet stays empty.
        EXPECT_EQ(h.holes->GetRandomValue(), nullptr);
        EXPECT_EQ(h.w.CountLog(engine::LogType::Error, "GetRandomValue called on Question but Question has no values"), 1);
        EXPECT_FALSE(h.outlet->value.has_value());
    }
}

TEST(Wormholes, TheOutletTakesNewMembersOnlyWithoutChildren) {
    testing_support::TestWorld w;
    auto* list = w.Create("List")->AddComponent<ZestLib::ListValue>();
    list->LoadText(R"([{"word": "cat", "extra": "x"}, {"word": "dog", "extra": "y"}])");
    auto* holes = w.Create("Holes")->AddComponent<Wormholes>();
    holes->list.Reset(list);

    auto* open = w.Create("Open")->AddComponent<ZestLib::TupleValue>();
    holes->valueOutlet.Reset(open);
    holes->GetRandomValue();
    // An outlet with no children takes over both members, word and extra.
    EXPECT_EQ(open->Save().size(), 2u);

    auto* shaped = w.Create("Shaped")->AddComponent<ZestLib::TupleValue>();
    // With a child of its own the outlet has a fixed shape: word is filled in and extra is left
    // out.
    w.Create("word", shaped->Owner())->AddComponent<ZestLib::StringValue>();
    holes->valueOutlet.Reset(shaped);
    holes->GetRandomValue();
    const auto saved = shaped->Save();
    EXPECT_EQ(saved.size(), 1u) << saved.dump();
    // No seed is set in this test, so either word may have been drawn.
    EXPECT_TRUE(saved["word"] == "cat" || saved["word"] == "dog") << saved.dump();
}
