/*
 * Turns the region chosen at build time and a stored development switch into service addresses.
 * The hosts are read from the settings on each call through RegionSetting, and CloudUrl alone adds
 * a path that depends on the switch. Nothing is cached here, so a changed switch shows in the next
 * CloudUrl call.
 */
#include "foundation/region/RegionManager.h"

#include "foundation/config/PreferencesHelper.h"

#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"

#ifndef ZS_CHINA_VERSION
// A build that does not define the macro is a global one.
#define ZS_CHINA_VERSION 0
#endif

namespace ZestLib {

namespace {

/// A text under "region" / <the build's region> in the settings, without a trailing "/".
std::string RegionSetting(const char* key) {
    const auto& region = engine::Settings::Value("region");
    const char* name = RegionManager::IsChinaVersion() ? "china" : "global";
    // Each level is checked before it is searched, so a missing or mistyped entry gives an empty
    // text instead of an exception.
    if (!region.is_object()) return {};
    auto r = region.find(name);
    if (r == region.end() || !r->is_object()) return {};
    auto v = r->find(key);
    if (v == r->end() || !v->is_string()) return {};
    // Stripping lets callers append a path with its own slash: "host//" becomes "host", and
    // CloudUrl then yields "host/dev".
    std::string text = v->get<std::string>();
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace

bool RegionManager::IsChinaVersion() {
    return ZS_CHINA_VERSION != 0;
}

bool RegionManager::UseDevRegion() {
    // No authoring editor runs this code, so the device default (live) applies.
    return engine::Preferences::GetInt(kUseDevRegionKey, 0) == 1;
}

void RegionManager::SetUseDevRegion(bool useDev) {
    engine::Preferences::SetInt(kUseDevRegionKey, useDev ? 1 : 0);
    PreferencesHelper::SaveNow();
}

std::string RegionManager::CloudUrl() {
    // Without an apiHost the result is the bare path, such as "/uslive", so an empty check does
    // not detect a missing setting.
    const char* path = IsChinaVersion() ? (UseDevRegion() ? "/cndev" : "/cnlive") : (UseDevRegion() ? "/dev" : "/uslive");
    return RegionSetting("apiHost") + path;
}

std::string RegionManager::DocsURL() {
    return RegionSetting("docsUrl");
}

std::string RegionManager::VideoHost() {
    return RegionSetting("videoHost");
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::RegionManager) {
    using R = ZestLib::RegionManager;
    // Only UseDevRegion has a setter here; the other properties are read-only.
    type.Base<engine::Behaviour>()
        .Property("IsChinaVersion", &R::IsChinaVersion)
        .Property("UseDevRegion", &R::UseDevRegion, &R::SetUseDevRegion)
        .Property("CloudUrl", &R::CloudUrl)
        .Property("DocsURL", &R::DocsURL);
}
