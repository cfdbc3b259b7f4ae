/*
 * Pins what the sequence, list, comparer and enum helpers return at their edges: ties, empty or
 * null input, indices out of range and bad arguments. Tests of random order seed engine::Random
 * and repeat the expected steps with a RandomSource of the same seed, so the number and order of
 * draws are part of the contract. Lazy ranges go through Collect, which enumerates them once into
 * a vector that can be compared. The enum checks use a small enum registered for reflection just
 * before them.
 */
#include "foundation/extensions/LinqExtensions.h"
#include "foundation/extensions/ListExtensions.h"
#include "foundation/helpers/Comparer.h"
#include "foundation/helpers/Enum.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace ZestLib;

namespace {

template <class R>
auto Collect(R&& range) {
    // Decay strips reference and const from the element type, so the vector holds copies that stay
    // valid after the range moves on.
    std::vector<std::decay_t<decltype(*range.begin())>> out;
    for (auto&& item : range) out.push_back(item);
    return out;
}

struct Target {
    std::string name;
    int distance;
};

} // namespace

TEST(Linq, MinByAndMaxByKeepTheEarlierItemAndComputeEachKeyOnce) {
    std::vector<Target> targets{{"a", 5}, {"b", 2}, {"c", 7}};
    int keys = 0;
    auto dist = [&](const Target& t) {
        ++keys;
        return t.distance;
    };
    EXPECT_EQ(LinqExtensions::MinBy(targets, dist).name, "b");
    // Three items cost exactly three key calls, so the best key so far must be kept rather than
    // computed again for each comparison.
    EXPECT_EQ(keys, 3);

    std::vector<Target> ties{{"x", 3}, {"y", 9}, {"z", 9}};
    // Both y and z have key 9. Only a strictly greater key may replace the current best, so y
    // stays.
    EXPECT_EQ(LinqExtensions::MaxBy(ties, dist).name, "y");
    std::vector<Target> lowTies{{"p", 1}, {"q", 1}};
    EXPECT_EQ(LinqExtensions::MinBy(lowTies, dist).name, "p");

    std::vector<Target> none;
    EXPECT_EQ(LinqExtensions::MinBy(none, dist, Target{"default", 0}).name, "default");

    keys = 0;
    std::vector<Target> one{{"only", 4}};
    EXPECT_EQ(LinqExtensions::MaxBy(one, dist).name, "only");
    // A single item needs no comparison, yet its key is still computed once.
    EXPECT_EQ(keys, 1);
}

TEST(Linq, DistinctByIsLazyAndStartsFreshOnEachEnumeration) {
    std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
    int reads = 0;
    auto firstLetter = [&](const std::string& s) {
        ++reads;
        return s.front();
    };
    auto distinct = LinqExtensions::DistinctBy(words, firstLetter);
    EXPECT_EQ(reads, 0);
    auto a = Collect(distinct);
    // The second pass must find the same words. A set of seen keys shared between passes would
    // leave it empty.
    auto b = Collect(distinct);
    EXPECT_EQ(a, (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(b, a);

    // The keys are 1, 1, 2, 3, 2, so -1 falls to the earlier 1 and -2 to the earlier 2.
    std::vector<int> numbers{1, -1, 2, 3, -2};
    auto byAbs = LinqExtensions::DistinctBy(
        numbers, [](const int& v) { return v < 0 ? -v : v; }, [](const int& x, const int& y) { return x == y || x == -y; });
    EXPECT_EQ(Collect(byAbs), (std::vector<int>{1, 2, 3}));
}

TEST(Linq, SmallSequenceOperations) {
    int x = 1, y = 2;
    std::vector<int*> ptrs{&x, nullptr, &y, nullptr};
    auto notNull = LinqExtensions::WhereNotNull(ptrs);
    EXPECT_EQ(Collect(notNull), (std::vector<int*>{&x, &y}));

    // An empty sequence gives no list at all rather than an empty list, so callers can test the
    // optional alone.
    EXPECT_EQ(LinqExtensions::ToListOrNull(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(LinqExtensions::ToListOrNull(std::vector<int>{4}), (std::vector<int>{4}));

    std::vector<int> v{5, 6, 7, 6};
    EXPECT_EQ(LinqExtensions::IndexOf(v, 6), 1);
    EXPECT_EQ(LinqExtensions::IndexOf(v, 9), -1);
    EXPECT_EQ(LinqExtensions::FindIndex(v, [](int i) { return i > 6; }), 2);
    EXPECT_EQ(LinqExtensions::RandomOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(LinqExtensions::RandomOrDefault(std::vector<std::string*>{}), nullptr);

    EXPECT_THROW((Comparer<int>::Create(nullptr, nullptr)), ArgumentNullError);
    // EXPECT_THROW cannot look inside the exception, so the call is repeated to read the parameter
    // name. With both functions missing, the hash function is the one reported.
    try {
        Comparer<int>::Create(nullptr, nullptr);
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "getHashCode");
    }
    try {
        Comparer<int>::Create([](const int& i) { return i; }, nullptr);
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "equality");
    }
}

TEST(Lists, AtAndRandomIndexEdges) {
    std::vector<std::string> three{"a", "b", "c"};
    // Index 3 is one past the end. Without a fallback argument the result is a default-constructed
    // element, here an empty string.
    EXPECT_EQ(ListExtensions::At(three, 3), "");
    EXPECT_EQ(ListExtensions::At(three, -1, "x"), "x");
    // A bare nullptr gives nothing to deduce the element type from, so it is spelled out. A null
    // list behaves like an index out of range.
    EXPECT_EQ(ListExtensions::At<std::string>(nullptr, 0, "x"), "x");
    EXPECT_EQ(ListExtensions::At(three, 1), "b");
    EXPECT_EQ(ListExtensions::RandomIndex(std::vector<int>{}), -1);
    EXPECT_EQ(ListExtensions::RandomElement(std::vector<int*>{}), nullptr);
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(three));
}

TEST(Lists, RandomIndicesDrawsDistinctIndicesInDrawOrder) {
    std::vector<int> five{10, 20, 30, 40, 50};
    engine::Random::InitState(1234);
    auto all = ListExtensions::RandomIndices(five, 5);
    ASSERT_TRUE(all);
    // Drawing all five indices must give each exactly once. The order depends on the seed, so a
    // sorted copy is compared.
    auto sorted = *all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

    // Same seed, same draws: the first draws not yet taken, in order.
    engine::Random::InitState(1234);
    engine::RandomSource replay(1234);
    std::vector<int> expected;
    // A repeated draw is thrown away but still uses up a number. Draws of 3, 3, 1 would give 3, 1.
    while (expected.size() < 2) {
        int d = replay.Range(0, 5);
        if (std::find(expected.begin(), expected.end(), d) == expected.end()) expected.push_back(d);
    }
    EXPECT_EQ(ListExtensions::RandomIndices(five, 2), expected);

    // An empty list gives nullopt even though one index was asked for, while zero indices from a
    // filled list give an empty vector. Six distinct indices out of five cannot exist, so that
    // throws.
    EXPECT_EQ(ListExtensions::RandomIndices(std::vector<int>{}, 1), std::nullopt);
    EXPECT_EQ(ListExtensions::RandomIndices(five, 0), std::vector<int>{});
    EXPECT_THROW(ListExtensions::RandomIndices(five, 6), ArgumentError);
}

TEST(Lists, ShuffleOfOneItemDrawsNothing) {
    engine::Random::InitState(99);
    std::vector<int> one{7};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    engine::RandomSource untouched(99);
    // The shared generator's next number equals the first one of a fresh source with the same
    // seed, which shows that the shuffle drew nothing.
    EXPECT_EQ(engine::Random::Range(0, 1000000), untouched.Range(0, 1000000));

    // Many items: a permutation that follows the swap order from the last item down.
    engine::Random::InitState(5);
    std::vector<int> items{0, 1, 2, 3, 4, 5};
    ListExtensions::Shuffle(items);
    engine::RandomSource replay(5);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // Range excludes its upper bound, so i + 1 lets an item swap with itself. Six items take five
    // draws; index 0 needs none, as nothing is left to swap with.
    for (int i = 5; i >= 1; --i) std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(replay.Range(0, i + 1))]);
    EXPECT_EQ(items, expected);
}

TEST(Lists, RemoveAsAndAsStrings) {
    std::vector<int> v{1, 2, 3, 2, 4};
    ListExtensions::Remove(v, [](int i) { return i % 2 == 0; });
    EXPECT_EQ(v, (std::vector<int>{1, 3}));

    struct Base {
        // The virtual destructor makes the type polymorphic, which a checked downcast from Base to
        // Derived requires.
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    Base b;
    Derived d;
    std::vector<Base*> objects{&b, &d};
    // A failed cast leaves a null in its place, so the indices of both lists still correspond.
    EXPECT_EQ(ListExtensions::As<Derived>(objects), (std::vector<Derived*>{nullptr, &d}));
    EXPECT_TRUE(ListExtensions::As<Derived>(static_cast<const std::vector<Base*>*>(nullptr)).empty());

    EXPECT_EQ(ListExtensions::AsStrings(std::vector<double>{0.1, 2}), (std::vector<std::string>{"0.1", "2"}));
    EXPECT_EQ(ListExtensions::AsStrings(std::vector<bool>{true}), (std::vector<std::string>{"True"}));
}

namespace demo {
// The values are declared out of order and include a negative one, so GetValues cannot pass by
// returning declaration order.
enum class Mood : int { None = 0, Happy = 2, Sad = 1, Angry = -1 };
} // namespace demo

ZS_REFLECT(demo::Mood) {
    type.Enum("None", demo::Mood::None).Enum("Happy", demo::Mood::Happy).Enum("Sad", demo::Mood::Sad).Enum("Angry", demo::Mood::Angry);
}

TEST(Enums, ParseAcceptsExactNamesAndNumbersElseZero) {
    using demo::Mood;
    EXPECT_EQ(Enum<Mood>::Parse("Happy"), Mood::Happy);
    // Names are case sensitive, and a miss falls back to the value zero, which is None here.
    EXPECT_EQ(Enum<Mood>::Parse("happy"), Mood::None);
    EXPECT_EQ(Enum<Mood>::Parse("1"), Mood::Sad);
    EXPECT_EQ(Enum<Mood>::Parse("-1"), Mood::Angry);
    // A number is accepted even when no member has it, so Parse can return a value that IsDefined
    // rejects, as checked below for 7.
    EXPECT_EQ(static_cast<int>(Enum<Mood>::Parse("7")), 7);
    // The whole text must be a number: the leading 1 is not taken on its own, which would have
    // given Sad.
    EXPECT_EQ(Enum<Mood>::Parse("1x"), Mood::None);
    EXPECT_EQ(Enum<Mood>::Parse(""), Mood::None);
    EXPECT_TRUE(Enum<Mood>::IsDefined("Sad"));
    EXPECT_FALSE(Enum<Mood>::IsDefined("sad"));
    EXPECT_FALSE(Enum<Mood>::IsDefined(static_cast<Mood>(7)));
    // Ascending as unsigned numbers: -1 comes last.
    EXPECT_EQ(Enum<Mood>::GetValues(), (std::vector<Mood>{Mood::None, Mood::Sad, Mood::Happy, Mood::Angry}));
}
