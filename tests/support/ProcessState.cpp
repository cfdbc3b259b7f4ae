#include "support/ProcessState.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/render/SortingLayer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

namespace testing_support {

ProcessState ProcessState::Capture() {
    ProcessState p;
    p.settings_ = engine::Settings::Capture();
    p.data_ = engine::Folders::PersistentData();
    p.cache_ = engine::Folders::TemporaryCache();
    p.config_ = engine::Folders::Config();
    p.content_ = engine::Folders::Content();
    p.service_ = ZestLib::ServiceManager::Capture();
    p.courses_ = ZestLib::CourseManager::Capture();
    using ZestLib::CourseManager;
    p.courseCodes_ = {CourseManager::StudentCourseCode(), CourseManager::DemoCourseCode(), CourseManager::ChinaDemoCourseCode()};
    p.coursesSeen_ = {CourseManager::StudentCourse(), CourseManager::DemoCourse(), CourseManager::ChinaDemoCourse()};
    p.sessionKind_ = CourseManager::sessionKindSource;
    p.logFilter_ = ZestLib::LogFilter::Config();
    p.messageFilter_ = ZestLib::Logger::logFilter;
    p.errorFilter_ = ZestLib::Logger::errorFilter;
    p.messageHandlers_ = ZestLib::Logger::onMessage.Count();
    p.errorHandlers_ = ZestLib::Logger::onError.Count();
    p.echo_ = engine::Debug::Echo();
    p.sortingLayers_ = engine::SortingLayers::Names();
    p.screenWidth_ = engine::Screen::Width();
    p.screenHeight_ = engine::Screen::Height();
    p.screenDpi_ = engine::Screen::Dpi();
    p.fullScreen_ = engine::Screen::FullScreen();
    p.gravity_ = engine::Physics2DSettings::Gravity();
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer) {
        p.layerNames_.push_back(engine::LayerMask::LayerToName(layer));
        p.collisionMasks_.push_back(engine::Physics2DSettings::GetLayerCollisionMask(layer));
    }
    p.tags_ = engine::Physics2DSettings::Tags();
    return p;
}

void ProcessState::Restore() const {
    engine::Files::SetFaultHook(nullptr);
    engine::Settings::Restore(settings_);
    engine::Folders::SetPersistentData(data_);
    engine::Folders::SetTemporaryCache(cache_);
    engine::Folders::SetConfig(config_);
    engine::Folders::SetContent(content_);
    ZestLib::ServiceManager::Restore(service_);
    ZestLib::CourseManager::Restore(courses_);
    ZestLib::CourseManager::sessionKindSource = sessionKind_;
    ZestLib::LogFilter::SetConfig(logFilter_);
    ZestLib::Logger::logFilter = messageFilter_;
    ZestLib::Logger::errorFilter = errorFilter_;
    if (messageHandlers_ == 0) ZestLib::Logger::onMessage.Clear();
    if (errorHandlers_ == 0) ZestLib::Logger::onError.Clear();
    engine::Debug::SetEcho(echo_);
    engine::SortingLayers::Set(sortingLayers_);
    engine::Screen::SetSize(screenWidth_, screenHeight_);
    engine::Screen::SetDpi(screenDpi_);
    engine::Screen::SetFullScreen(fullScreen_);
    engine::Physics2DSettings::Reset();
}

std::vector<std::string> ProcessState::Differences(const ProcessState& o) const {
    std::vector<std::string> out;
    auto check = [&](bool same, const char* name) {
        if (!same) out.emplace_back(name);
    };
    check(settings_.values == o.settings_.values && settings_.loaded == o.settings_.loaded, "settings");
    check(data_ == o.data_ && cache_ == o.cache_ && config_ == o.config_, "data folders");
    check(content_ == o.content_, "content folder");
    const auto& a = service_.configuration;
    const auto& b = o.service_.configuration;
    check(a.has_value() == b.has_value() &&
              (!a || (a->urlBase == b->urlBase && a->retrySeconds == b->retrySeconds && a->timeout == b->timeout)),
          "service configuration");
    check(service_.offlineSince == o.service_.offlineSince, "offline mark");
    check(courseCodes_ == o.courseCodes_ && coursesSeen_ == o.coursesSeen_, "courses");
    check(static_cast<bool>(sessionKind_) == static_cast<bool>(o.sessionKind_), "session kind source");
    check(logFilter_.minimumSeverity == o.logFilter_.minimumSeverity && logFilter_.mode == o.logFilter_.mode &&
              logFilter_.errorMode == o.logFilter_.errorMode && logFilter_.filter == o.logFilter_.filter,
          "log filter");
    check(static_cast<bool>(messageFilter_) == static_cast<bool>(o.messageFilter_) &&
              static_cast<bool>(errorFilter_) == static_cast<bool>(o.errorFilter_),
          "logging hub filters");
    check(messageHandlers_ == o.messageHandlers_ && errorHandlers_ == o.errorHandlers_, "logging hub handlers");
    check(echo_ == o.echo_, "log echo");
    check(sortingLayers_ == o.sortingLayers_, "sorting layers");
    check(screenWidth_ == o.screenWidth_ && screenHeight_ == o.screenHeight_ && screenDpi_ == o.screenDpi_ &&
              fullScreen_ == o.fullScreen_,
          "screen");
    check(gravity_ == o.gravity_ && layerNames_ == o.layerNames_ &&
              collisionMasks_ == o.collisionMasks_ && tags_ == o.tags_,
          "physics settings");
    return out;
}

} // namespace testing_support
