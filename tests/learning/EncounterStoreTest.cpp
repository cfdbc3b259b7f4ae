// Encounter results kept in the real local database (the app's own schema) on a temporary SQLite file.
#include "learning/encounters/EncounterStore.h"

#include "learning/service/LocalData.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace ZestLib;
using testing_support::TestWorld;

namespace {

const Guid kTracked = *Guid::Parse("a1000000-0000-0000-0000-0000000000aa");
const Guid kOther = *Guid::Parse("a2000000-0000-0000-0000-0000000000bb");
const Guid kEncounter = *Guid::Parse("e1000000-0000-0000-0000-000000000001");

class EncounterStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = tw.Create("Local Data")->AddComponent<LocalData>();
        ASSERT_GT(data->GetVersion(), 0);
        // Scripts may spell the listed GUIDs in capitals.
        data->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID)",
                      {{"ActivityID", "A1000000-0000-0000-0000-0000000000AA"}});
    }

    LocalProgressRow Row(const Guid& activity, int unit, int student, float result = 1) const {
        return {GuidUtility::NewGuid(), activity, unit, student, WireTime::Now(), kEncounter, result};
    }

    /// (activity, unit, student) of every row, in a fixed order.
    std::vector<std::tuple<std::string, int, int>> Rows() {
        return data->WithReader(
            "select ActivityID, UnitNumber, StudentID from Progress order by ActivityID, StudentID, UnitNumber",
            [](SqlReader& r) {
                std::vector<std::tuple<std::string, int, int>> rows;
                for (auto& row : Select(r, [](SqlReader& x) {
                         return std::tuple(x.GetString(0), x.GetInt32(1), x.GetInt32(2));
                     }))
                    rows.push_back(row);
                return rows;
            });
    }

    TestWorld tw;
    LocalData* data = nullptr;
};

TEST_F(EncounterStoreTest, TrackedActivitiesAreFoundWhateverTheCaseOfTheirListing) {
    EXPECT_TRUE(EncounterStore::IsTracked(*data, kTracked));
    EXPECT_FALSE(EncounterStore::IsTracked(*data, kOther));
}

TEST_F(EncounterStoreTest, KeepingAResultDropsTheStudentsRowsOfLowerUnitsOfThatActivity) {
    const std::string tracked = kTracked.ToString();
    const std::string other = kOther.ToString();
    for (int unit : {1, 2, 3, 4}) EncounterStore::Keep(*data, Row(kTracked, unit, 7));
    EncounterStore::Keep(*data, Row(kTracked, 1, 8)); // another student
    EncounterStore::Keep(*data, Row(kOther, 1, 7));   // another activity
    // Each keep already dropped the lower units before it: only unit 4 is left for student 7.
    EXPECT_EQ(Rows(), (std::vector<std::tuple<std::string, int, int>>{
                          {tracked, 4, 7}, {tracked, 1, 8}, {other, 1, 7}}));

    // Playing a lower unit again keeps the higher units' rows; the same unit's rows stay too.
    EncounterStore::Keep(*data, Row(kTracked, 2, 7));
    EncounterStore::Keep(*data, Row(kTracked, 2, 7));
    EXPECT_EQ(Rows(), (std::vector<std::tuple<std::string, int, int>>{
                          {tracked, 2, 7}, {tracked, 2, 7}, {tracked, 4, 7}, {tracked, 1, 8}, {other, 1, 7}}));

    // The kept values read back as written: lower-case GUID texts, the result as a float.
    const auto [encounter, result] = data->WithSingle(
        "select EncounterID, Result from Progress where StudentID = 8", [](SqlReader& r) {
            return std::pair(r.GetGuid(0), static_cast<float>(r.GetDouble(1)));
        });
    EXPECT_EQ(encounter, kEncounter);
    EXPECT_EQ(result, 1.0f);
}

TEST_F(EncounterStoreTest, AFailedInsertLeavesTheLowerUnitsInPlace) {
    const std::string tracked = kTracked.ToString();
    EncounterStore::Keep(*data, Row(kTracked, 1, 7));
    EncounterStore::Keep(*data, Row(kTracked, 1, 8));
    LocalProgressRow clash = Row(kTracked, 2, 7);
    clash.ID = data->WithSingle("select ID from Progress where StudentID = 8", [](SqlReader& r) { return r.GetGuid(0); });

    EXPECT_THROW(EncounterStore::Keep(*data, clash), SqlError);
    EXPECT_EQ(Rows(), (std::vector<std::tuple<std::string, int, int>>{{tracked, 1, 7}, {tracked, 1, 8}}));
    // The connection is left outside any transaction, so the next write goes through.
    EncounterStore::Keep(*data, Row(kTracked, 2, 7));
    EXPECT_EQ(Rows(), (std::vector<std::tuple<std::string, int, int>>{{tracked, 2, 7}, {tracked, 1, 8}}));
}

} // namespace
