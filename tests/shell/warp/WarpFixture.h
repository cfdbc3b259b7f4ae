// Warp and lab tests: a small course as the student course, a headless world on the sample content (its
// toast templates), and a fresh fake cloud.
#pragma once

#include "shell/lab/LabManager.h"
#include "shell/warp/WarpManager.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/progress/ApplicationContextManager.h"

#include "engine/storage/Folders.h"

#include "support/FakeCloud.h"
#include "support/ScopedState.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace warp_test {

inline constexpr const char* kMemory1 = "11111111-1111-1111-1111-111111111111";
inline constexpr const char* kReview = "22222222-2222-2222-2222-222222222222";
inline constexpr const char* kZero = "33333333-3333-3333-3333-333333333333";
inline constexpr const char* kRudId = "44444444-4444-4444-4444-444444444444";
inline constexpr const char* kMemory2 = "55555555-5555-5555-5555-555555555555";
inline constexpr const char* kTeacherOnly = "66666666-6666-6666-6666-666666666666";
inline constexpr const char* kSpelling = "77777777-7777-7777-7777-777777777777";
inline constexpr const char* kLowerMemory = "88888888-8888-8888-8888-888888888888";

/// Section 1 "Start": Memory (units 2, 1; its first description only repeats the code), Review, an
/// activity whose units are all numbered 0 or less, RudId (also a fixed entry) and "memory" in small
/// letters. Section 2 "Later": a second Memory at 2.4.1 (Animals, Listen; unit 1 "Cats", "Purr"). Section
/// 3 "TeacherMenu": TeacherOnly. Section 4 "End": Spelling at 4.1.1.
inline std::string CourseText() {
    return std::string(R"({"Code": "K9-MWP", "Sections": [
      {"ID": "a0000000-0000-0000-0000-000000000001", "Description": "Start", "Activities": [
        {"ID": ")") + kMemory1 + R"(", "Sequence": 1, "SubSequence": 1, "InteractionCode": "Memory",
         "Description1": "Mem ory", "Description2": "Find pairs", "Units": [{"Number": 2}, {"Number": 1}]},
        {"ID": ")" + kReview + R"(", "Sequence": 1, "SubSequence": 2, "InteractionCode": "Review", "Units": [{"Number": 1}]},
        {"ID": ")" + kZero + R"(", "Sequence": 1, "SubSequence": 3, "InteractionCode": "ZeroUnits",
         "Units": [{"Number": 0}, {"Number": -1}]},
        {"ID": ")" + kRudId + R"(", "Sequence": 1, "SubSequence": 4, "InteractionCode": "RudId", "Units": [{"Number": 1}]},
        {"ID": ")" + kLowerMemory + R"(", "Sequence": 1, "SubSequence": 5, "InteractionCode": "memory", "Units": [{"Number": 1}]}
      ]},
      {"ID": "a0000000-0000-0000-0000-000000000002", "Description": "Later", "Activities": [
        {"ID": ")" + kMemory2 + R"(", "Sequence": 4, "SubSequence": 1, "InteractionCode": "Memory",
         "Description1": "Animals", "Description2": "Listen",
         "Units": [{"Number": 1, "Description1": "Cats", "Description2": "Purr"}]}
      ]},
      {"ID": "a0000000-0000-0000-0000-000000000003", "Description": "TeacherMenu", "Activities": [
        {"ID": ")" + kTeacherOnly + R"(", "Sequence": 1, "SubSequence": 1, "InteractionCode": "TeacherOnly", "Units": [{"Number": 1}]}
      ]},
      {"ID": "a0000000-0000-0000-0000-000000000004", "Description": "End", "Activities": [
        {"ID": ")" + kSpelling + R"(", "Sequence": 1, "SubSequence": 1, "InteractionCode": "Spelling",
         "Units": [{"Number": 3}, {"Number": 1}]}
      ]}
    ]})";
}

inline ZestLib::Guid G(const char* text) {
    return *ZestLib::Guid::Parse(text);
}

class WarpFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;

    void SetUp() override {
        engine::Folders::SetContent(testing_support::SampleContent());
        cloud.PointAppAtMe();
        ZestLib::CourseManager::SetStudentCourseCode("K9-MWP");
        ZestLib::CourseManager::SetStudentCourse(
            std::make_shared<ZestLib::Course>(ZestLib::ReadCourse(engine::Json::parse(CourseText()))));
    }

    ZestLib::ApplicationContextManager* Context() { return ZestLib::ApplicationContextManager::Instance(); }
};

} // namespace warp_test
