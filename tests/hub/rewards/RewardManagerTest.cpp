// The reward manager over the sample course: configured rewards, progress, completions, logins, demo sessions.
#include "RewardFixture.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <utility>

using namespace reward_fixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

/// One locked reward record.
engine::Json R(std::string_view group, int order, bool unlocked = false) {
    // The tests ask for a record by its group's first letter and its order, so R("Gamma", 2) is
    // looked up as "G2". Records start locked unless a test says otherwise, so an open one shows
    // that a rule opened it.
    return {{"Order", order}, {"Categary", "Test"}, {"Group", std::string(group)}, {"Description", std::string(group) + " " + std::to_string(order)},
            {"isUnlock", unlocked}};
}

/// A JSON array of the items.
template <class... T>
engine::Json A(T&&... items) {
    // Starting from an explicit empty array makes A() an empty list and not null, and pushing the
    // items one by one keeps the nesting: A(A(x)) stays two levels deep.
    engine::Json a = engine::Json::array();
    (a.push_back(std::forward<T>(items)), ...);
    return a;
}

// The config is nested three deep: unit, then marker position, then the rewards at that position.
// The order of the markers therefore matters, because the index of a marker in its list picks the
// reward list inside a unit.
std::string ConfigText(std::initializer_list<const char*> markers, engine::Json config) {
    engine::Json j{{"Description", "test rewards"}, {"ActivityMarkers", engine::Json::array()}, {"Config", std::move(config)}};
    for (const char* m : markers) j["ActivityMarkers"].push_back(m);
    return j.dump();
}

// Unit 0: A0. Unit 1: B0 at marker 0 only. Unit 3: G0..G3 at markers 0..3.
std::string UnitThreeConfig() {
    // The empty A() stands for unit 2. Without it the Gamma lists would slide down to unit 2,
    // since a unit is known just by its index.
    return ConfigText({kVideoLesson, kCounting, kMemory, kUnitTest},
                      A(A(A(R("Alpha", 0))), A(A(R("Beta", 0))), A(), A(A(R("Gamma", 0)), A(R("Gamma", 1)), A(R("Gamma", 2)), A(R("Gamma", 3)))));
}

} // namespace

TEST_F(RewardTest, UnitZeroIsOpenAndAMarkerOpensItsUnitUpToItself) {
    UseRewardText(UnitThreeConfig());
    auto* rewards = StartRewards();
    EXPECT_THAT(Unlocked(*rewards), ElementsAre("A0"));
    EXPECT_EQ(rewards->IsUnlocked("A0"), true);
    EXPECT_EQ(rewards->IsUnlocked("G0"), false);

    // kMemory is the marker at position 2, so in unit 3 the lists 0, 1 and 2 open. G3 waits at
    // position 3, and B0 belongs to unit 1, which this completion does not touch.
    Complete(kMemory, 3);
    EXPECT_THAT(Unlocked(*rewards), ElementsAre("A0", "G0", "G1", "G2"));
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "G2was  unlocked"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "G0was  unlocked"), 1);

    // Already open: no second line.
    Complete(kCounting, 3);
    // kCounting is at position 1 and covers G0 and G1, both opened above. The count staying at one
    // shows that the line is written on a change of state and not on a repeated completion.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "G0was  unlocked"), 1);
    // Gamma has four rewards, but G3 is still locked, so the group query returns three.
    EXPECT_EQ(rewards->GetUnlockedItemByGroup("Gamma").size(), 3u);
    EXPECT_THAT(rewards->GetUnlockedItemByGroup("Nothing"), IsEmpty());
}

TEST_F(RewardTest, CompletionsThatOpenNothing) {
    UseRewardText(UnitThreeConfig());
    auto* rewards = StartRewards();
    // Drops the lines written at the start, so the counts below belong to the completions alone.
    world.ClearLog();

    // Two ways to miss: kSightWords is not in the marker list, and kCounting is at position 1
    // while unit 1 has a list at position 0 only.
    Complete(kSightWords, 1); // not a marker
    Complete(kCounting, 1);   // a marker past the unit's one list
    EXPECT_EQ(world.CountLog(engine::LogType::Log, std::string(kSightWords) + "can not be unlocked"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, std::string(kCounting) + "can not be unlocked"), 1);

    // The configuration has units 0 to 3, so these three lie below and beyond it and must not be
    // used as an index.
    for (int unit : {-1, 4, 99}) Complete(kVideoLesson, unit);
    Complete(kVideoLesson, 2); // a unit without lists
    // Two of the three lines come from the completions above, so the four made since then add just
    // one between them.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "can not be unlocked"), 3);
    EXPECT_THAT(Unlocked(*rewards), ElementsAre("A0"));
}

// Marker positions here are kMemory 0, kUnitTest 1, kCounting 2, kNotInCourse 3 and kTeacherOnly
// 4, and the Deep rewards D0 to D4 sit at the same positions in unit 3. D3 and D4 open in none of
// the cases. Early 2 sits behind two empty lists, which puts it at kCounting's position in unit 2.
TEST_F(RewardTest, MarkersReachedThroughProgress) {
    // Unit 3 is in no activity of the course: the later-activity rule holds for every marker there.
    // Unit 2 is, so a unit-2 marker opens only when played.
    UseRewardText(ConfigText({kMemory, kUnitTest, kCounting, kNotInCourse, kTeacherOnly},
                             A(A(), A(), A(A(), A(), A(R("Early", 2))),
                               A(A(R("Deep", 0)), A(R("Deep", 1)), A(R("Deep", 2)), A(R("Deep", 3)), A(R("Deep", 4))))));
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> done; // COM, except SKP for the unit test
        std::vector<std::string> unlocked;
    };
    // D2 opens together with D0 when kMemory is done, although its marker stands later in the
    // marker list. What counts as reached through progress is therefore not the position in that
    // list.
    const Case cases[] = {
        {"the last activity of the course as a marker", {}, {"D1"}},
        {"an earlier activity helps no marker", {{kVideoLesson, 3}}, {"D1"}},
        {"a skipped later activity opens the markers before it", {{kUnitTest, 3}}, {"D0", "D1", "D2"}},
        {"the marker itself", {{kMemory, 3}}, {"D0", "D1", "D2"}},
        {"a unit-2 marker is not reached by a later activity", {{kDoItDudiv, 2}}, {"D1"}},
        {"a unit-2 marker played", {{kCounting, 2}}, {"E2", "D1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Played from the beehive, so no entry makes the sequence rules skip the activities before it.
        ZestLib::ProgressActivities entries;
        for (const auto& [id, unit] : c.done) {
            // Wrapping one side in a string_view compares the characters; two plain const char
            // pointers would compare addresses.
            const bool skipped = std::string_view(id) == kUnitTest;
            entries.push_back({G(id), unit, skipped ? ZestLib::ActivityResultCode::SKP : ZestLib::ActivityResultCode::COM});
            entries.back().StartedActivityContext = "Beehive";
        }
        // The login comes before the manager starts, so the unlocked items must come from stored
        // progress and not from a completion seen live.
        LogIn(kAda, std::move(entries));
        auto* rewards = StartRewards();
        // The order is checked too: items come out by unit, so E2 of unit 2 stands before D1 of
        // unit 3.
        EXPECT_THAT(Unlocked(*rewards), ElementsAreArray(c.unlocked));
    }
}

TEST_F(RewardTest, TheNextStudentStartsFromTheirOwnProgress) {
    UseRewardText(SampleRewardText());
    // Recorded before the login, so W1 can be open below without any completion being reported to
    // the manager.
    cloud.AddCompletedActivity(kAda, kCounting, 1);
    LogIn(kAda);
    auto* rewards = StartRewards();
    const std::vector<std::string> unitZero{"C0", "W0", "F0", "T0", "P0"};
    auto withUnitZero = [&](std::vector<std::string> more) {
        auto all = unitZero;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // W1 is the reward that Ada's kCounting in unit 1 brings; the other five are unit 0, open to
    // everyone. The matcher ignores order because W1 is merely appended here and need not come
    // last in the manager's list.
    EXPECT_THAT(Unlocked(*rewards), UnorderedElementsAreArray(withUnitZero({"W1"})));

    Complete(kDoItDudiv, 1);
    EXPECT_EQ(rewards->IsUnlocked("P1"), true);
    EXPECT_EQ(rewards->IsUnlocked("T1"), true);

    sessions->ResetSession(); // nobody: the configured states
    // W1, P1 and T1 must close again here, so the reset has to rebuild the states and not just
    // stop adding to them.
    EXPECT_THAT(Unlocked(*rewards), ElementsAreArray(unitZero));
    // This completion happens while nobody is logged in. Ben has no progress of his own, so seeing
    // unit 0 alone proves that neither it nor Ada's W1 is carried into his session.
    Complete(kDoItDudiv, 1);
    LogIn(kBen);
    EXPECT_THAT(Unlocked(*rewards), ElementsAreArray(unitZero));
    EXPECT_EQ(rewards->IsUnlocked("W1"), false);
}

TEST_F(RewardTest, DemoSessionsOpenTheFirstSixOfEachGroup) {
    // "Cap" shares Car's letter: IDs starting with C look in Car, the first group.
    engine::Json car = engine::Json::array();
    // Orders 0 to 7 run past the demo limit: 0 to 5 are the six that a demo opens, 6 is the first
    // one left out, and 7 is opened by the configuration itself.
    for (int order = 0; order < 8; ++order) car.push_back(R("Car", order));
    car[7]["isUnlock"] = true;
    UseRewardText(ConfigText({kVideoLesson, kCounting}, A(A(), A(car, A(R("Cap", 9, true))))));
    auto* rewards = StartRewards();

    EXPECT_EQ(rewards->IsUnlocked("C5"), false);
    EXPECT_EQ(rewards->IsUnlocked("C7"), true);
    EXPECT_EQ(rewards->IsUnlocked("C9"), std::nullopt); // Cap's item, not Car's
    EXPECT_EQ(rewards->IsUnlocked("c5"), std::nullopt); // the group by letter ignoring case, the item exactly

    sessions->CreateDemoSession("Guest", kDemoCode);
    // Stops the test if the demo session was not accepted, since the checks below would then
    // describe an ordinary session.
    ASSERT_TRUE(ZestLib::StudentSessionManager::IsDemoSession());
    EXPECT_EQ(rewards->IsUnlocked("C0"), true);
    EXPECT_EQ(rewards->IsUnlocked("C5"), true);
    // The six items are C0 to C5, so C6 keeps its configured state, which is locked. The answer is
    // false and not nullopt because the item exists.
    EXPECT_EQ(rewards->IsUnlocked("C6"), false);

    world.ClearLog();
    // No group begins with X. An unknown group gives nullopt and a log line, which keeps it apart
    // from a known but locked item.
    EXPECT_EQ(rewards->IsUnlocked("X1"), std::nullopt);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "group name error :X1"), 1);
    EXPECT_EQ(rewards->IsUnlocked(""), std::nullopt);
}

TEST_F(RewardTest, QueriesBeforeTheManagerStartsSeeTheConfiguration) {
    UseRewardText(SampleRewardText());
    // Asked before the first step of the world, so the configuration has to be readable without
    // waiting for the manager's start.
    EXPECT_EQ(RewardManager::Instance()->IsUnlocked("C0"), true);
    world.Step();
    // The size counts groups, not rewards: the sample has one group for each of the letters C, W,
    // F, T and P.
    EXPECT_EQ(RewardManager::Instance()->GetAllRewardItems().size(), 5u);
}

TEST(Rewards, MalformedResourcesCountAsMissing) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"no resource", std::nullopt},
        {"not JSON", R"({"Config": [[[)"},
        {"not an object", "[1, 2]"},
        {"a text order", R"({"ActivityMarkers": [], "Config": [[[{"Group": "Car", "Order": "1"}]]]})"},
        {"a real order", R"({"Config": [[[{"Group": "Car", "Order": 1.5}]]]})"},
        {"a number as state", R"({"Config": [[[{"Group": "Car", "isUnlock": 1}]]]})"},
        {"a number as group", R"({"Config": [[[{"Group": 7}]]]})"},
        {"a marker that is no GUID", R"({"ActivityMarkers": ["first"], "Config": []})"},
        {"markers not a list", R"({"ActivityMarkers": "x", "Config": []})"},
        {"a reward that is no object", R"({"Config": [[["Car"]]]})"},
        {"a unit that is no list", R"({"Config": [{"a": 1}]})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // A world of its own for each case keeps the log and the toasts of one bad text from being
        // counted in the next.
        testing_support::TestWorld w;
        UseRewardText(w, text);
        auto* rewards = RewardManager::Instance();
        w.Step();
        // One bad value rejects the whole text. Keeping the readable part would leave a config
        // here and give an answer for C0.
        EXPECT_FALSE(RewardManager::rewardConfig.has_value());
        EXPECT_EQ(rewards->IsUnlocked("C0"), std::nullopt);
        EXPECT_THAT(Toasts(w), ElementsAre(std::string(RewardManager::kMissingToast)));
        // The error line is checked just for a text that was present but unreadable; the toast
        // above is expected in both situations.
        if (text) {
            EXPECT_EQ(w.CountLog(engine::LogType::Error, "reward configuration"), 1);
        }
    }
}

TEST_F(RewardTest, RewardsWithoutAGroupAndListsPastTheMarkersAreLeftOut) {
    // There is one marker, at position 0. Unit 0 has two rewards without a usable group, one empty
    // and one absent, next to C3. Unit 1 has three lists, of which only the first, holding C4, has
    // a marker.
    UseRewardText(R"({"ActivityMarkers": [")" + std::string(kCounting) + R"("],
                      "Config": [[[{"Group": "", "Order": 1, "isUnlock": true}, {"Order": 2}, {"Group": "Car", "Order": 3}]],
                                 [[{"Group": "Car", "Order": 4}], [{"Group": "Car", "Order": 5}], [{"Group": "Car", "Order": 6}]]]})");
    auto* rewards = StartRewards();
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "without a group"), 2);
    // One warning although two lists, those of C5 and C6, lie past the marker: it is written for
    // the unit and not per list.
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "more rewards than there are markers"), 1);
    ASSERT_EQ(rewards->GetAllRewardItems().size(), 1u);
    // C3 has no isUnlock in the text; it is open because it belongs to unit 0.
    EXPECT_THAT(Unlocked(*rewards), ElementsAre("C3"));
    // False and nullopt differ here: C4 was kept and is locked, while C5 was dropped and is
    // unknown.
    EXPECT_EQ(rewards->IsUnlocked("C4"), false);
    EXPECT_EQ(rewards->IsUnlocked("C5"), std::nullopt);
    EXPECT_EQ(rewards->IsUnlocked(""), std::nullopt);
    Complete(kCounting, 1);
    EXPECT_EQ(rewards->IsUnlocked("C4"), true);
}
