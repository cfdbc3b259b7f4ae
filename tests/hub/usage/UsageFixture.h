// A student of the small progress course logged in through the fake cloud, a wall clock the test sets, and
// the daily usage manager made on demand.
#pragma once

#include "hub/usage/DailyUsageManager.h"

#include "learning/ProgressFixture.h"

#include "engine/storage/Settings.h"
#include "learning/service/ArtifactManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/ServiceManager.h"
#include "learning/wire/WireTime.h"

#include "support/ScopedTimeZone.h"

#include <chrono>
#include <string>
#include <vector>

namespace usage_tests {

using namespace std::chrono;
using testing_support::FakeFault;
using testing_support::FakeWriteKind;
using ZestLib::DailyUsageManager;
using ZestLib::UtcTime;

inline const std::string kArtifact(DailyUsageManager::kDailyUsageArtifact);

inline UtcTime Utc(const char* text) { return *ZestLib::WireTime::ParseUtc(text); }

/// A stored record of the given day and regular count.
inline std::string Record(const char* usageDate, int regular, int review = 0) {
    return "{\"TimeSpentToday\":12.5,\"UsageTimeSpentToday\":30,\"RegularModeActivitiesCompletedToday\":" +
           std::to_string(regular) + ",\"ReviewModeActivitiesCompletedToday\":" + std::to_string(review) +
           ",\"UsageDate\":\"" + usageDate + "\",\"TotalActivitiesCompletedToday\":99}";
}

class UsageFixture : public progress_fixture::StudentFlow {
protected:
    // Central European time; the clock starts at 10:00 local on 1 May 2024.
    testing_support::ScopedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    UtcTime now = Utc("2024-05-01T08:00:00Z");
    DailyUsageManager* manager = nullptr;

    void SetUp() override {
        StudentFlow::SetUp();
        ZestLib::ServiceManager::ReloadConfiguration();
        ZestLib::WireTime::SetTestClock([this] { return now; });
    }
    void TearDown() override {
        // The world goes after this fixture's members: its last reads of the clock get a copy.
        ZestLib::WireTime::SetTestClock([at = now] { return at; });
    }

    /// The manager, started (its first frame ran).
    DailyUsageManager& Manager() {
        if (!manager) {
            manager = DailyUsageManager::Instance();
            w.Step();
        }
        return *manager;
    }
    /// Logs a student of the fixture course in (another than the fixture's own is added to the fake first).
    void LogInAs(int studentID, std::vector<ZestLib::StudentSessionActivity> entries = {}) {
        if (studentID != progress_fixture::kStudentID)
            cloud.AddStudent({studentID, "Kid", "1234", std::string(progress_fixture::kCourseCode)});
        auto session = ZestLib::ParseStudentSession(cloud.LoginStudent(studentID), "test session");
        ASSERT_TRUE(session && session->Progress);
        session->Progress->Activities = std::move(entries);
        sessions->SetFromSession(session);
    }
    /// The manager started with the student logged in, once its reads of limits and record ended.
    DailyUsageManager& Started(std::vector<ZestLib::StudentSessionActivity> entries = {}) {
        LogIn(std::move(entries));
        DailyUsageManager& m = Manager();
        EXPECT_TRUE(LimitsRead()) << "no answer to the limits";
        EXPECT_TRUE(RecordRead());
        return m;
    }
    /// Steps until this many reads of the day's record ended (one way or the other) since the log was cleared.
    bool RecordRead(int reads = 1) {
        return w.StepUntil([&] {
            return w.CountLog(engine::LogType::Log, "</color>fetching artifact") + w.CountLog(engine::LogType::Error, "artifact") >=
                   reads;
        });
    }
    /// Steps until the limits reply was taken in, either way.
    bool LimitsRead() {
        return w.StepUntil([&] {
            return w.CountLog(engine::LogType::Log, "usage limits") + w.CountLog(engine::LogType::Error, "usage limits") > 0;
        });
    }
    /// The record as the fake server holds it, once the queue sent a write with this regular count.
    engine::Json ServerRecordWhen(int regular) {
        engine::Json record;
        w.StepUntil([&] {
            const auto text = cloud.Artifact(progress_fixture::kStudentID, kArtifact);
            if (!text) return false;
            record = engine::Json::parse(*text);
            return record["RegularModeActivitiesCompletedToday"] == regular;
        });
        return record;
    }
    /// The record's JSON text in the student's artifact cache.
    engine::Json Cached() {
        const auto text = ZestLib::ArtifactManager::Instance()->GetCache(DailyUsageManager::ArtifactID());
        return text ? engine::Json::parse(*text) : engine::Json();
    }
    void Complete(int n) {
        for (int i = 0; i < n; ++i) Manager().IncreaseFinishedActivityCount();
    }
};

} // namespace usage_tests
