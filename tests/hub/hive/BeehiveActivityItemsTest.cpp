// The beehive's replay list: the fixed games, played activities by interaction code, books of earlier units.
#include "hub/hive/BeehiveActivityItems.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ZestLib::Guid;

namespace {

// Student section "Road": M1 "Memory" (units 1-3), M2 "memory" (unit 2), R "rudid" (a fixed game in
// other letters), F "Filtered", L "Later" (unit 3 only), B1 "ReadAlongBook" (units 1-3, the second with
// the first one's picture in other letters), U "Unplayed". Teachers' section: B2 "DecodableBook" and T
// "TeacherGame", played but not a student's.
constexpr const char* kCourse = R"({
  "Code": "K9-HIVE",
  "Sections": [
    {"ID": "5e000000-0000-0000-0000-000000000001", "Description": "Road", "Activities": [
      {"ID": "a0000000-0000-0000-0000-000000000001", "InteractionCode": "Memory", "Units": [
        {"Number": 1, "ImageName": "Mem1", "Arguments": {"Pairs": 1}},
        {"Number": 2, "ImageName": "Mem2", "Arguments": {"Pairs": 2}},
        {"Number": 3, "ImageName": "Mem3", "Arguments": {"Pairs": 3}}]},
      {"ID": "a0000000-0000-0000-0000-000000000002", "InteractionCode": "memory", "Units": [
        {"Number": 2, "ImageName": "MemB", "Arguments": {"Pairs": 20}}]},
      {"ID": "a0000000-0000-0000-0000-000000000003", "InteractionCode": "rudid", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000004", "InteractionCode": "Filtered", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000005", "InteractionCode": "Later", "ImageName": "LaterThumb",
       "Units": [{"Number": 3, "ImageName": "--"}]},
      {"ID": "b0000000-0000-0000-0000-000000000001", "InteractionCode": "ReadAlongBook", "Units": [
        {"Number": 1, "ImageName": "Book_A", "Arguments": {"Book": "A"}},
        {"Number": 2, "ImageName": "book_a"},
        {"Number": 3, "ImageName": "Book_C"}]},
      {"ID": "c0000000-0000-0000-0000-000000000001", "InteractionCode": "Unplayed", "Units": [{"Number": 1}]}]},
    {"ID": "5e000000-0000-0000-0000-000000000002", "Description": "TeacherMenu", "Activities": [
      {"ID": "b0000000-0000-0000-0000-000000000002", "InteractionCode": "DecodableBook", "Units": [
        {"Number": 1, "ImageName": "Book_D"}]},
      {"ID": "d0000000-0000-0000-0000-000000000001", "InteractionCode": "TeacherGame", "Units": [{"Number": 1}]}]}
  ]
})";

constexpr const char* kFixed[] = {"RudId",    "RadiVeDurid",    "RirorURaz",  "Razedovedavi",
                                  "ZestRide", "VaduverEzuvuvo", "SurfingZize"};

Guid G(const char* text) {
    return *ZestLib::GuidUtility::TryParse(text);
}

ZestLib::StudentSessionActivity Played(const char* id, int unit) {
    ZestLib::StudentSessionActivity e;
    e.ActivityID = G(id);
    e.UnitNumber = unit;
    e.ResultCode = ZestLib::ActivityResultCode::COM;
    return e;
}

// Every student activity above played once or twice, and the teachers' one.
ZestLib::ProgressActivities AllPlayed() {
    return {
        Played("a0000000-0000-0000-0000-000000000001", 1), Played("a0000000-0000-0000-0000-000000000001", 2),
        Played("a0000000-0000-0000-0000-000000000002", 2), Played("a0000000-0000-0000-0000-000000000003", 1),
        Played("a0000000-0000-0000-0000-000000000004", 1), Played("a0000000-0000-0000-0000-000000000005", 3),
        Played("b0000000-0000-0000-0000-000000000001", 1), Played("d0000000-0000-0000-0000-000000000001", 1)};
}

std::vector<std::string> Codes(const std::vector<ActivityItem>& items, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < items.size(); ++i)
        out.push_back(items[i].InteractionCode + "@" + std::to_string(items[i].UnitNumber));
    return out;
}

class ReplayList : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    ZestLib::Course course = ZestLib::ReadCourse(engine::Json::parse(kCourse));
    const std::vector<std::string> filtered{"Filtered", "later"}; // exact text: "later" filters nothing
};

TEST_F(ReplayList, StartsWithTheSevenFixedGames) {
    const auto items = BeehiveActivityItems::ReplayList(&course, nullptr, 1, filtered);
    ASSERT_EQ(items.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i].InteractionCode, kFixed[i]);
        EXPECT_EQ(items[i].ThumbnailName, i == 3 ? "SS_Razedovedavi" : kFixed[i]);
        EXPECT_TRUE(items[i].Arguments.is_null());
        EXPECT_EQ(items[i].UnitNumber, 0);
        EXPECT_EQ(items[i].ActivityID, Guid());
    }
}

TEST_F(ReplayList, OffersPlayedCodesOnceAndBooksOfEarlierUnits) {
    struct Case {
        int unit;
        std::vector<std::string> entries; // after the fixed games
        int errors;
    };
    const Case cases[] = {
        // Unit 1: only Memory's unit 1 qualifies; Later has no unit yet; no books at unit 1.
        {1, {"Memory@1"}, 1},
        // Unit 3: Memory at random, Later; the books of units 1 and 2, each picture once.
        {3, {"Memory@?", "Later@3", "ReadAlongBook@1", "DecodableBook@1"}, 0},
    };
    const auto progress = AllPlayed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        tw.ClearLog();
        const auto items = BeehiveActivityItems::ReplayList(&course, &progress, c.unit, filtered);
        auto codes = Codes(items, 7);
        if (codes.size() > 0 && c.entries[0] == "Memory@?") codes[0] = codes[0].substr(0, 6) + "@?";
        EXPECT_EQ(codes, c.entries);
        EXPECT_EQ(tw.CountLog(engine::LogType::Error,
                              "Couldn't find a qualifying activity () or unit () for Later"),
                  c.errors);
    }

    const auto items = BeehiveActivityItems::ReplayList(&course, &progress, 3, filtered);
    const ActivityItem& later = items[8];
    EXPECT_EQ(later.ThumbnailName, "LaterThumb"); // the unit's "--" falls back to the activity's
    EXPECT_EQ(later.ActivityID, G("a0000000-0000-0000-0000-000000000005"));
    const ActivityItem& book = items[9];
    EXPECT_EQ(book.ThumbnailName, "Book_A");
    EXPECT_EQ(book.Arguments, engine::Json::parse(R"({"Book": "A"})"));
    EXPECT_EQ(items[10].ThumbnailName, "Book_D");
}

TEST_F(ReplayList, PicksAQualifyingActivityAndUnitAtRandom) {
    const auto progress = AllPlayed();
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        const ActivityItem memory = BeehiveActivityItems::ReplayList(&course, &progress, 2, filtered).at(7);
        EXPECT_EQ(memory.InteractionCode, "Memory");
        const ZestLib::Activity* activity =
            ZestLib::CourseExtensions::GetActivity(&course, memory.ActivityID);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(memory.ThumbnailName,
                  ZestLib::CourseExtensions::GetThumbnailName(&course, activity, memory.UnitNumber));
        EXPECT_LE(memory.UnitNumber, 2);
        seen.insert(memory.ThumbnailName + " " + memory.Arguments.dump());
    }
    // Memory's units 1 and 2, and the other "memory" activity's unit 2; never unit 3.
    EXPECT_EQ(seen,
              (std::set<std::string>{"Mem1 {\"Pairs\":1}", "Mem2 {\"Pairs\":2}", "MemB {\"Pairs\":20}"}));
}

TEST_F(ReplayList, TheComponentReadsTheSessionsProgressWhenItStarts) {
    ZestLib::CourseManager::SetStudentCourseCode("K9-HIVE");
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>(course));
    auto session = std::make_shared<ZestLib::StudentSession>();
    session->Token = "student-token";
    session->StudentID = 41;
    session->Expiration = ZestLib::WireTime::Now() + std::chrono::hours(1);
    // (A later unit in the progress would make the session mark every earlier unit skipped.)
    session->Progress = ZestLib::StudentSessionProgress{
        "K9-HIVE", std::nullopt, std::nullopt, {Played("a0000000-0000-0000-0000-000000000001", 1)}};
    ZestLib::StudentSessionManager::Instance()->SetFromSession(session);

    auto* list = tw.Create("Beehive")->AddComponent<BeehiveActivityItems>();
    list->filteredInteractionCodes = filtered;
    EXPECT_TRUE(list->items.empty());
    tw.Step();
    // Unit 1 is not all done, so it is the current one.
    EXPECT_EQ(Codes(list->items, 7), std::vector<std::string>{"Memory@1"});
}

} // namespace
