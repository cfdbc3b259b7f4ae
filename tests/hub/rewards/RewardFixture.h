// A world over the sample course with a reward text of the test's choosing, and students of the fake cloud.
#pragma once

#include "support/FakeCloud.h"
#include "support/ScopedState.h"
#include "support/TestWorld.h"
#include "support/WideCourse.h"

#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "foundation/toasts/Toast.h"
#include "hub/rewards/RewardManager.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reward_fixture {

// The wide test course's student activities in course order.
inline constexpr const char* kVideoLesson = "60666ec4-e062-5da5-bc95-e3ba42c74f93";
inline constexpr const char* kSightWords = "0ff749a1-a943-540f-89ba-be1a2ef53fd0";
inline constexpr const char* kCounting = "c1184fb7-fb8d-551b-a66a-b2c885733785";
inline constexpr const char* kReadAlong = "9a6d5350-35fb-564d-9c18-415764c67b06";
inline constexpr const char* kMemory = "c62cdee5-e85a-5b25-8702-a10a20645985";
inline constexpr const char* kDoItDudiv = "a02f0dc4-f1d6-58e4-8266-4fb1e0b27bf7";
inline constexpr const char* kUnitTest = "debd88fe-7157-4a1b-9e4e-5089181a7711";
/// In the course, but in the teachers' section.
inline constexpr const char* kTeacherOnly = "4bb3f7de-d4de-526f-994a-8997f446f00b";
inline constexpr const char* kNotInCourse = "0badc0de-0000-4000-8000-000000000001";

inline constexpr int kAda = 41;
inline constexpr int kBen = 42;
inline constexpr const char* kDemoCode = "abcd";

inline ZestLib::Guid G(std::string_view text) { return *ZestLib::GuidUtility::TryParse(text); }

/// The reward configuration of the wide test course: markers on Counting, DoItDudiv and UnitTest.
inline std::string SampleRewardText() {
    std::ifstream in(std::filesystem::path(ZS_SOURCE_DIR) / "tests" / "content" / "WideCourse" / "Reward.json");
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The content pack as the rewards see it: the toast templates and this "Reward" text (none: no resource).
inline void UseRewardText(testing_support::TestWorld& w, const std::optional<std::string>& text) {
    const auto root = w.TempFolder() / "content";
    std::filesystem::create_directories(root / "Resources");
    for (const char* name : {"ToastCanvas.json", "ToastPrefab.json"})
        std::filesystem::copy_file(testing_support::SampleContent() / "Resources" / name, root / "Resources" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(root / "Resources" / "Reward.json");
    if (text) std::ofstream(root / "Resources" / "Reward.json") << *text;
    engine::Folders::SetContent(root);
}

/// The texts of the toasts shown.
inline std::vector<std::string> Toasts(testing_support::TestWorld& w) {
    std::vector<std::string> out;
    for (auto* toast : w->FindObjectsOfType<ZestLib::Toast>())
        if (auto* text = toast->text.Get()) out.push_back(text->GetText());
    return out;
}

class RewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Folders::SetContent(testing_support::SampleContent());
        engine::Settings::Use({{"course", {{"demoCourseName", kDemoCode}}}});
        cloud.PointAppAtMe();
        testing_support::UseWideCourses();
        cloud.AddStudent({kAda, "Ada", "1234"});
        cloud.AddStudent({kBen, "Ben", "5678"});
        sessions = ZestLib::StudentSessionManager::Instance();
        activities = ZestLib::StartedActivityManager::Instance();
    }

    void UseRewardText(const std::optional<std::string>& text) { reward_fixture::UseRewardText(world, text); }

    /// The reward manager after its first frame.
    RewardManager* StartRewards() {
        auto* manager = RewardManager::Instance();
        world.Step();
        return manager;
    }

    /// Logs the student in through the fake cloud; progress is what the cloud holds for them, or `entries`.
    void LogIn(int studentID, std::optional<ZestLib::ProgressActivities> entries = std::nullopt) {
        auto session = ZestLib::ParseStudentSession(cloud.LoginStudent(studentID), "test session");
        ASSERT_TRUE(session && session->Progress);
        if (entries) session->Progress->Activities = std::move(*entries);
        sessions->SetFromSession(session);
    }

    /// The unlocked item IDs, group by group.
    static std::vector<std::string> Unlocked(RewardManager& rewards) {
        std::vector<std::string> out;
        for (const auto& [group, items] : rewards.GetAllRewardItems())
            for (const auto& item : items)
                if (item->isUnlock) out.push_back(item->ItemID);
        return out;
    }

    void Complete(std::string_view activityID, int unit) { activities->OnActivityCompleted.Raise({G(activityID), unit}); }

    testing_support::FakeCloud cloud; // before the world: requests in flight end with the world
    testing_support::TestWorld world;
    ZestLib::StudentSessionManager* sessions = nullptr;
    ZestLib::StartedActivityManager* activities = nullptr;
};

} // namespace reward_fixture
