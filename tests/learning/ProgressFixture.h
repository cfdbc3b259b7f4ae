// A small course for the progress rules and sequencing, and a logged-in student over it.
#pragma once

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "engine/storage/Settings.h"
#include "foundation/helpers/Guid.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace progress_fixture {

// Course order of the student activities (positions 0..6): P1 P2 P3 P4 P5 | Q1 Q2. The teachers'
// section holds T1. Section "Start", unit 1: sequence 1 = P1 P2 P3, sequence 2 = P5 P4 (by SubSequence);
// unit 2: sequence 1 = P1 P2, sequence 2 = P5 P4. Section "Next": sequence 3 (Q1) comes before
// sequence 1 (Q2) by first occurrence. Units: 1, 2, 3 (only Q1 has unit 3).
inline constexpr std::string_view kP1 = "10000000-0000-0000-0000-000000000001";
inline constexpr std::string_view kP2 = "10000000-0000-0000-0000-000000000002";
inline constexpr std::string_view kP3 = "10000000-0000-0000-0000-000000000003";
inline constexpr std::string_view kP4 = "10000000-0000-0000-0000-000000000004";
inline constexpr std::string_view kP5 = "10000000-0000-0000-0000-000000000005";
inline constexpr std::string_view kQ1 = "20000000-0000-0000-0000-000000000001";
inline constexpr std::string_view kQ2 = "20000000-0000-0000-0000-000000000002";
inline constexpr std::string_view kT1 = "30000000-0000-0000-0000-000000000001";
inline constexpr std::string_view kCourseCode = "K9-TEST";

inline constexpr std::string_view kCourseJson = R"({
  "Code": "K9-TEST",
  "Sections": [
    {"ID": "5e000000-0000-0000-0000-0000000000a1", "Description": "Start", "Activities": [
      {"ID": "10000000-0000-0000-0000-000000000001", "Sequence": 1, "SubSequence": 1, "InteractionCode": "Listen",
       "Units": [{"Number": 1, "Description1": "Listen one", "Description2": "to the song"}, {"Number": 2}]},
      {"ID": "10000000-0000-0000-0000-000000000002", "Sequence": 1, "SubSequence": 2, "InteractionCode": "Match",
       "Units": [{"Number": 1, "ImageName": "MatchThumb"}, {"Number": 2}]},
      {"ID": "10000000-0000-0000-0000-000000000003", "Sequence": 1, "SubSequence": 3, "InteractionCode": "Trace",
       "Units": [{"Number": 1}]},
      {"ID": "10000000-0000-0000-0000-000000000004", "Sequence": 2, "SubSequence": 2, "InteractionCode": "Sing",
       "Units": [{"Number": 1}, {"Number": 2}]},
      {"ID": "10000000-0000-0000-0000-000000000005", "Sequence": 2, "SubSequence": 1, "InteractionCode": "Count",
       "Units": [{"Number": 1}, {"Number": 2}]}]},
    {"ID": "5e000000-0000-0000-0000-0000000000a2", "Description": "TeacherMenu", "Activities": [
      {"ID": "30000000-0000-0000-0000-000000000001", "InteractionCode": "TeacherOnly", "Units": [{"Number": 1}]}]},
    {"ID": "5e000000-0000-0000-0000-0000000000a3", "Description": "Next", "Activities": [
      {"ID": "20000000-0000-0000-0000-000000000001", "Sequence": 3, "SubSequence": 1, "InteractionCode": "UnitTest",
       "Units": [{"Number": 1}, {"Number": 2}, {"Number": 3}]},
      {"ID": "20000000-0000-0000-0000-000000000002", "Sequence": 1, "SubSequence": 1, "InteractionCode": "Story",
       "Units": [{"Number": 2}]}]}
  ]
})";

inline ZestLib::Guid G(std::string_view text) { return *ZestLib::GuidUtility::TryParse(text); }

/// The course as the active student course, replaced by the next one installed.
inline void InstallCourse(std::string_view json = kCourseJson, std::string_view code = kCourseCode) {
    ZestLib::CourseManager::SetStudentCourseCode(std::string(code));
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>(ZestLib::ReadCourse(engine::Json::parse(json))));
}

inline const ZestLib::Activity* A(std::string_view id) {
    return ZestLib::CourseExtensions::GetActivity(ZestLib::CourseManager::ActiveCourse(), G(id));
}

inline ZestLib::StudentSessionActivity Entry(std::string_view id, int unit, std::string context = "Sequence",
                                             ZestLib::ActivityResultCode code = ZestLib::ActivityResultCode::COM) {
    ZestLib::StudentSessionActivity e;
    e.ActivityID = G(id);
    e.UnitNumber = unit;
    e.StartedActivityContext = std::move(context);
    e.ResultCode = code;
    return e;
}

/// A student session with a token and a day to run, not yet current.
inline std::shared_ptr<ZestLib::StudentSession> NewSession(std::string token = "student-token") {
    auto session = std::make_shared<ZestLib::StudentSession>();
    session->Token = std::move(token);
    session->SessionID = ZestLib::GuidUtility::NewGuid();
    session->StudentID = 41;
    session->StudentName = "Ada";
    session->Expiration = ZestLib::WireTime::Now() + std::chrono::hours(24);
    return session;
}

/// The fixture's short name of an activity ("P1"); "?" for another.
inline std::string ShortName(const ZestLib::Guid& id) {
    static const std::pair<std::string_view, const char*> names[] = {{kP1, "P1"}, {kP2, "P2"}, {kP3, "P3"}, {kP4, "P4"},
                                                                       {kP5, "P5"}, {kQ1, "Q1"}, {kQ2, "Q2"}, {kT1, "T1"}};
    for (const auto& [text, name] : names)
        if (G(text) == id) return name;
    return "?";
}

/// "P1@2" for each entry, for readable comparisons.
template <class Sequence>
std::vector<std::string> Names(const Sequence& sequence) {
    std::vector<std::string> out;
    for (const auto& au : sequence) out.push_back(ShortName(au.Activity->ID.ToGuid()) + "@" + std::to_string(au.UnitNumber));
    return out;
}

inline constexpr int kStudentID = 41;
inline constexpr const char* kDemoCode = "abcd";

/// A student of the fixture course logged in through the fake cloud service, whose write queue sends to it.
class StudentFlow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Use({{"course", {{"demoCourseName", kDemoCode}}}});
        cloud.PointAppAtMe();
        InstallCourse();
        cloud.AddStudent({kStudentID, "Ada", "1234", std::string(kCourseCode)});
        sessions = ZestLib::StudentSessionManager::Instance();
        activities = ZestLib::StartedActivityManager::Instance();
    }

    /// Logs the student in with these progress entries.
    void LogIn(std::vector<ZestLib::StudentSessionActivity> entries = {}) {
        auto session = ZestLib::ParseStudentSession(cloud.LoginStudent(kStudentID), "test session");
        ASSERT_TRUE(session && session->Progress);
        session->Progress->Activities = std::move(entries);
        sessions->SetFromSession(session);
    }
    std::string Token() const { return cloud.StudentToken(kStudentID); }
    const ZestLib::ProgressActivities& Entries() const { return sessions->Session()->Progress->Activities; }
    /// Whether the progress holds the activity unit as COM or SKP.
    bool IsDone(std::string_view id, int unit) const { return ZestLib::CourseExtensions::InAndCompleteOrSkipped(Entries(), G(id), unit); }

    /// Steps frames until the fake stored n writes of the kind (or ten seconds passed); returns them.
    std::vector<testing_support::FakeWrite> WaitForWrites(testing_support::FakeWriteKind kind, std::size_t n) {
        w.StepUntil([&] { return cloud.Writes(kind).size() >= n; });
        return cloud.Writes(kind);
    }
    /// Starts an activity unit in the way the scenes do, and returns the running context.
    std::shared_ptr<ZestLib::ActivityContext> Start(std::string_view id, int unit, ZestLib::StartedActivityContext context) {
        activities->ActivityStarted(ZestLib::ActivityContext::Create(G(id), unit, context));
        return activities->CurrentContext();
    }

    testing_support::FakeCloud cloud; // before the world: requests in flight end with the world
    testing_support::TestWorld w;
    ZestLib::StudentSessionManager* sessions = nullptr;
    ZestLib::StartedActivityManager* activities = nullptr;
};

} // namespace progress_fixture
