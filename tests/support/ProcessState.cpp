/*
 * Copies process-wide settings of the engine, the learning code and the shell into one immutable
 * bundle, and later writes them back or compares two bundles. Capture reads through the owners'
 * getters, Restore feeds the same values to their setters, and Differences looks only at two
 * stored bundles, never at the live process. To check for a leak, a caller therefore captures
 * again and compares the two states. A few pieces are held for comparison alone, because Restore
 * resets or clears them instead of writing them back. A newly added piece needs a field and a line
 * in each of the three methods.
 */
#include "support/ProcessState.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/platform/FrameSettings.h"
#include "engine/platform/Platform.h"
#include "engine/render/SortingLayer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "foundation/logging/LogFilter.h"
#include "foundation/logging/Logger.h"
#include "learning/course/CourseManager.h"
#include "learning/service/ServiceManager.h"
#include "learning/wire/WireTime.h"
#include "speech/capture/AudioCaptureBase.h"
#include "shell/startup/BuildInfo.h"
#include "shell/startup/ObbHelper.h"
#include "shell/updates/Updater.h"
#include "widgets/pause/PauseInfo.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace testing_support {

// Defined here so that the header needs none of the engine or course includes. Capture fills the
// fields one by one, and the initial values are merely what a field holds before that.
struct ProcessState::Pieces {
    engine::Settings::Snapshot settings;
    std::filesystem::path data, cache, config, content, generatedResources;
    ZestLib::ServiceManager::Snapshot service;
    ZestLib::CourseManager::Snapshot courses;
    std::vector<std::string> courseCodes;
    // Plain pointers kept for identity checks in Differences. They own nothing, Restore does not
    // use them, and they must not be dereferenced later, since a course may be gone by then.
    std::vector<const ZestLib::Course*> coursesSeen;
    std::function<ZestLib::SessionKind()> sessionKind;
    ZestLib::LogFilterConfiguration logFilter;
    ZestLib::Logger::MessageFilter messageFilter;
    ZestLib::Logger::ErrorFilter errorFilter;
    // Only the number of handlers is kept. That is enough to tell whether there were none, but not
    // to rebuild a list of them.
    std::size_t messageHandlers = 0, errorHandlers = 0;
    bool echo = true;
    std::vector<std::string> sortingLayers;
    int screenWidth = 0, screenHeight = 0;
    float screenDpi = 0;
    bool fullScreen = false;
    // This gravity, the layer names, the collision masks and the tags are recorded for
    // Differences; Restore does not write them back. The 3D gravity on the next line is written
    // back.
    engine::Vector2 gravity;
    engine::Vector3 gravity3D;
    std::vector<std::string> layerNames;
    std::vector<int> collisionMasks;
    std::vector<std::string> tags;
    ZestLib::AudioCaptureBase::SharedFlags captureFlags;
    engine::PlatformFacts platform;
    engine::Platform::Launcher launcher;
    int vSyncCount = 1, targetFrameRate = 0;
    std::string apkPackage;
    std::int32_t apkVersion = 0;
    bool updateChecked = false;
    std::function<ZestLib::UtcTime()> wallClock;
    PauseInfo::TeacherMenuUnitHook teacherMenuUnit = nullptr;
};

// Reads the live values without changing any through a setter. The result holds its bundle by
// shared pointer, so copying a ProcessState is cheap and both copies refer to the same data.
ProcessState ProcessState::Capture() {
    auto pieces = std::make_shared<Pieces>();
    auto& p = *pieces;
    p.settings = engine::Settings::Capture();
    p.data = engine::Folders::PersistentData();
    p.cache = engine::Folders::TemporaryCache();
    p.config = engine::Folders::Config();
    p.content = engine::Folders::Content();
    p.generatedResources = engine::Resources::GeneratedRoot();
    p.service = ZestLib::ServiceManager::Capture();
    p.courses = ZestLib::CourseManager::Capture();
    using ZestLib::CourseManager;
    // The order student, demo, China demo matches that of coursesSeen on the next line, so an
    // index means the same course in both lists.
    p.courseCodes = {CourseManager::StudentCourseCode(), CourseManager::DemoCourseCode(), CourseManager::ChinaDemoCourseCode()};
    p.coursesSeen = {CourseManager::StudentCourse(), CourseManager::DemoCourse(), CourseManager::ChinaDemoCourse()};
    p.sessionKind = CourseManager::sessionKindSource;
    p.logFilter = ZestLib::LogFilter::Config();
    p.messageFilter = ZestLib::Logger::logFilter;
    p.errorFilter = ZestLib::Logger::errorFilter;
    p.messageHandlers = ZestLib::Logger::onMessage.Count();
    p.errorHandlers = ZestLib::Logger::onError.Count();
    p.echo = engine::Debug::Echo();
    p.sortingLayers = engine::SortingLayers::Names();
    p.screenWidth = engine::Screen::Width();
    p.screenHeight = engine::Screen::Height();
    p.screenDpi = engine::Screen::Dpi();
    p.fullScreen = engine::Screen::FullScreen();
    p.gravity = engine::Physics2DSettings::Gravity();
    p.gravity3D = engine::Physics::Gravity();
    // Both lists get one entry per layer, unnamed layers included, so the index is the layer
    // number: entry 5 of collisionMasks belongs to layer 5.
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer) {
        p.layerNames.push_back(engine::LayerMask::LayerToName(layer));
        p.collisionMasks.push_back(engine::Physics2DSettings::GetLayerCollisionMask(layer));
    }
    p.tags = engine::Physics2DSettings::Tags();
    p.captureFlags = ZestLib::AudioCaptureBase::Flags();
    p.platform = engine::Platform::Facts();
    p.launcher = engine::Platform::CurrentLauncherOverride();
    p.vSyncCount = engine::FrameSettings::VSyncCount();
    p.targetFrameRate = engine::FrameSettings::TargetFrameRate();
    p.apkPackage = ObbHelper::apk_package;
    p.apkVersion = ObbHelper::apk_version;
    p.updateChecked = Updater::hasChecked;
    p.wallClock = ZestLib::WireTime::TestClock();
    p.teacherMenuUnit = PauseInfo::GetTeacherMenuUnitHook();
    ProcessState state;
    // From here the bundle is reachable only as const, which is what lets copies share it.
    state.pieces_ = std::move(pieces);
    return state;
}

// Leaves the bundle untouched, so one state can be restored any number of times. It needs a state
// made by Capture, because pieces_ is dereferenced without a check.
void ProcessState::Restore() const {
    const Pieces& p = *pieces_;
    engine::Files::SetFaultHook(nullptr);
    engine::Settings::Restore(p.settings);
    engine::Folders::SetPersistentData(p.data);
    engine::Folders::SetTemporaryCache(p.cache);
    engine::Folders::SetConfig(p.config);
    engine::Folders::SetContent(p.content);
    engine::Resources::SetGeneratedRoot(p.generatedResources);
    ZestLib::ServiceManager::Restore(p.service);
    ZestLib::CourseManager::Restore(p.courses);
    ZestLib::CourseManager::sessionKindSource = p.sessionKind;
    ZestLib::LogFilter::SetConfig(p.logFilter);
    ZestLib::Logger::logFilter = p.messageFilter;
    ZestLib::Logger::errorFilter = p.errorFilter;
    // With only a count at hand, added handlers can't be told from earlier ones, so the list is
    // emptied only if it was empty at capture. From 0 captured and 2 now, both go; from 1 captured
    // and 3 now, all three stay and Differences reports the changed count.
    if (p.messageHandlers == 0) ZestLib::Logger::onMessage.Clear();
    if (p.errorHandlers == 0) ZestLib::Logger::onError.Clear();
    engine::Debug::SetEcho(p.echo);
    engine::SortingLayers::Set(p.sortingLayers);
    engine::Screen::SetSize(p.screenWidth, p.screenHeight);
    engine::Screen::SetDpi(p.screenDpi);
    engine::Screen::SetFullScreen(p.fullScreen);
    // A state captured with custom 2D gravity or layer names comes back with the defaults, and a
    // comparison with that state then lists "physics settings".
    engine::Physics2DSettings::Reset();
    engine::Physics::SetGravity(p.gravity3D);
    ZestLib::AudioCaptureBase::SetFlags(p.captureFlags);
    // The facts have to be back before the BuildInfo reset that ends this method, or the manifest
    // could be read again from the facts a test had put in place.
    engine::Platform::SetFacts(p.platform);
    engine::Platform::SetLauncher(p.launcher);
    engine::FrameSettings::SetVSyncCount(p.vSyncCount);
    engine::FrameSettings::SetTargetFrameRate(p.targetFrameRate);
    ObbHelper::apk_package = p.apkPackage;
    ObbHelper::apk_version = p.apkVersion;
    Updater::hasChecked = p.updateChecked;
    ZestLib::WireTime::SetTestClock(p.wallClock);
    PauseInfo::SetTeacherMenuUnitHook(p.teacherMenuUnit);
    // The manifest is read again from whatever facts are in place.
    BuildInfo::Reset();
}

// Names come out in the fixed order of the checks below, and swapping the two states gives the
// same list. Each name stands for a group, so changing both the data and the cache folder yields a
// single "data folders".
std::vector<std::string> ProcessState::Differences(const ProcessState& other) const {
    const Pieces& p = *pieces_;
    const Pieces& o = *other.pieces_;
    std::vector<std::string> out;
    auto check = [&](bool same, const char* name) {
        if (!same) out.emplace_back(name);
    };
    check(p.settings.values == o.settings.values && p.settings.loaded == o.settings.loaded, "settings");
    check(p.data == o.data && p.cache == o.cache && p.config == o.config, "data folders");
    check(p.content == o.content, "content folder");
    check(p.generatedResources == o.generatedResources, "generated resources folder");
    const auto& a = p.service.configuration;
    const auto& b = o.service.configuration;
    // Presence is compared first, which guards the dereferences: if just one side has a
    // configuration the && stops there, and if neither has one, !a ends the test as equal.
    check(a.has_value() == b.has_value() &&
              (!a || (a->urlBase == b->urlBase && a->retrySeconds == b->retrySeconds && a->timeout == b->timeout)),
          "service configuration");
    check(p.service.offlineSince == o.service.offlineSince, "offline mark");
    // The courses are compared by address, so a course loaded again with the same code but at
    // another address counts as a difference.
    check(p.courseCodes == o.courseCodes && p.coursesSeen == o.coursesSeen, "courses");
    // std::function has no equality between two callables, so this only asks whether both are set
    // or both are empty. Replacing one source with another goes unnoticed; the filters and the
    // wall clock below are treated alike.
    check(static_cast<bool>(p.sessionKind) == static_cast<bool>(o.sessionKind), "session kind source");
    check(p.logFilter.minimumSeverity == o.logFilter.minimumSeverity && p.logFilter.mode == o.logFilter.mode &&
              p.logFilter.errorMode == o.logFilter.errorMode && p.logFilter.filter == o.logFilter.filter,
          "log filter");
    check(static_cast<bool>(p.messageFilter) == static_cast<bool>(o.messageFilter) &&
              static_cast<bool>(p.errorFilter) == static_cast<bool>(o.errorFilter),
          "logging hub filters");
    check(p.messageHandlers == o.messageHandlers && p.errorHandlers == o.errorHandlers, "logging hub handlers");
    check(p.echo == o.echo, "log echo");
    check(p.sortingLayers == o.sortingLayers, "sorting layers");
    // Exact comparison suits the floating-point DPI here, as an untouched value is a plain copy
    // and not the result of a calculation.
    check(p.screenWidth == o.screenWidth && p.screenHeight == o.screenHeight && p.screenDpi == o.screenDpi &&
              p.fullScreen == o.fullScreen,
          "screen");
    check(p.gravity == o.gravity && p.gravity3D == o.gravity3D && p.layerNames == o.layerNames &&
              p.collisionMasks == o.collisionMasks && p.tags == o.tags,
          "physics settings");
    check(p.captureFlags.firstTime == o.captureFlags.firstTime &&
              p.captureFlags.missingMicrophone == o.captureFlags.missingMicrophone,
          "microphone capture flags");
    check(p.platform.packageIdentifier == o.platform.packageIdentifier && p.platform.versionText == o.platform.versionText &&
              p.platform.versionCode == o.platform.versionCode &&
              p.platform.externalStorageState == o.platform.externalStorageState &&
              p.platform.expansionFolder == o.platform.expansionFolder &&
              p.platform.buildManifest == o.platform.buildManifest && p.platform.developerBuild == o.platform.developerBuild,
          "platform facts");
    check(static_cast<bool>(p.launcher) == static_cast<bool>(o.launcher), "program launcher");
    check(p.vSyncCount == o.vSyncCount && p.targetFrameRate == o.targetFrameRate, "frame settings");
    check(p.apkPackage == o.apkPackage && p.apkVersion == o.apkVersion, "package facts");
    check(p.updateChecked == o.updateChecked, "release check");
    check(static_cast<bool>(p.wallClock) == static_cast<bool>(o.wallClock), "wall clock");
    // Unlike the callables above, the hook itself is compared, so exchanging one hook for another
    // shows up as well as setting or removing it.
    check(p.teacherMenuUnit == o.teacherMenuUnit, "pause overlay's teacher-menu hook");
    return out;
}

} // namespace testing_support
