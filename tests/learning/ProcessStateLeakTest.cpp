// A test that changes every piece of process-wide state and puts nothing back leaks into no later test.
#include "support/ProcessState.h"
#include "support/TestWorld.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/render/SortingLayer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "foundation/logging/LogFilter.h"
#include "foundation/logging/Logger.h"
#include "foundation/region/RegionManager.h"
#include "learning/course/CourseManager.h"
#include "learning/service/ServiceManager.h"
#include "learning/wire/WireTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testing_support::ProcessState;

int hookCalls = 0;

/// Changes each piece the way a careless test would, with no reset.
void ChangeEverything(const std::filesystem::path& folder) {
    engine::Settings::Use({{"course", {{"demoCourseName", "leak"}}}});
    engine::Folders::SetContent(folder / "content");
    engine::Folders::SetPersistentData(folder / "elsewhere");
    ZestLib::RegionManager::SetUseDevRegion(true);
    ZestLib::ServiceManager::Configuration().urlBase = "http://127.0.0.1:1/leak";
    ZestLib::ServiceManager::NetworkFailure("down");
    ZestLib::CourseManager::SetStudentCourseCode("LEAK");
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>());
    ZestLib::CourseManager::sessionKindSource = [] { return ZestLib::SessionKind::Demo; };
    ZestLib::LogFilter::SetConfig({99, ZestLib::LoggerFilterMode::OptIn, ZestLib::LoggerFilterMode::OptIn, {"x"}});
    ZestLib::Logger::logFilter = [](const ZestLib::LogMessage&) { return false; };
    ZestLib::Logger::errorFilter = [](const ZestLib::LogError&) { return false; };
    ZestLib::Logger::onMessage.Add([](const ZestLib::LogMessage&) {});
    ZestLib::Logger::onError.Add([](const ZestLib::LogError&) {});
    engine::Debug::SetEcho(!engine::Debug::Echo());
    engine::SortingLayers::Set({"Leak", "Default"});
    engine::Screen::SetSize(123, 45);
    engine::Screen::SetDpi(7);
    engine::Screen::SetFullScreen(!engine::Screen::FullScreen());
    engine::Physics2DSettings::SetGravity({1, 2});
    engine::LayerMask::SetLayerName(9, "Leak");
    engine::Physics2DSettings::IgnoreLayerCollision(0, 9);
    ZestLib::WireTime::SetTestClock([] { return ZestLib::UtcTime{}; });
    engine::Files::SetFaultHook([](engine::FileStep, const std::filesystem::path&) {
        ++hookCalls;
        return engine::FileFault::None;
    });
}

/// Every piece, and the file fault hook, which has no getter: a file step must reach no hook.
void ExpectSame(const ProcessState& before, const std::filesystem::path& scratch) {
    EXPECT_EQ(ProcessState::Capture().Differences(before), std::vector<std::string>{});
    const int calls = hookCalls;
    engine::Files::Exists(scratch);
    EXPECT_EQ(hookCalls, calls) << "file fault hook";
}

std::optional<ProcessState> beforeLeak;

} // namespace

// These two run in this order unless shuffled; shuffled, the second has nothing to compare with.
TEST(ProcessStateLeak, AChangesEverythingAndPutsNothingBack) {
    beforeLeak = ProcessState::Capture();
    const auto folder = std::filesystem::temp_directory_path() / "zs-leak";
    ChangeEverything(folder);
    EXPECT_TRUE(ZestLib::ServiceManager::IsOffline());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec); // the files only; the state stays changed
}

TEST(ProcessStateLeak, BFindsWhatTheFirstFound) {
    if (!beforeLeak) GTEST_SKIP() << "the leaking test has not run yet";
    ExpectSame(*beforeLeak, "/nonexistent");
    EXPECT_FALSE(ZestLib::ServiceManager::IsOffline());
}

TEST(ProcessStateLeak, AWorldPutsBackWhatChangedWhileItLived) {
    const auto before = ProcessState::Capture();
    {
        testing_support::TestWorld w;
        ChangeEverything(w.TempFolder());
        EXPECT_TRUE(ZestLib::RegionManager::UseDevRegion());
    }
    ExpectSame(before, "/nonexistent");
    testing_support::TestWorld fresh;
    EXPECT_FALSE(ZestLib::RegionManager::UseDevRegion()); // the flag lived in the old world's data folder
}
