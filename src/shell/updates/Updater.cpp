/*
 * Looks for a newer release of the running program and tells listeners about it. Start launches
 * the check as a routine, which fetches the release list, picks the entry of this package and
 * hands both version texts to CompareVersions; the result decides which event is raised. The
 * package name found on the way stays in _packageName, and GetDownloadUrl reuses it for the store
 * address that GoToUpdate opens.
 */
#include "shell/updates/Updater.h"

#include "shell/ShellSettings.h"
#include "shell/startup/BuildInfo.h"
#include "shell/updates/VersionNumbers.h"

#include "foundation/region/RegionManager.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/web/WebRequest.h"

#include <nlohmann/json.hpp>

void Updater::Start() {
    if (hasChecked) return;
    // Set before the request goes out, so another Updater starting meanwhile does not check too. A
    // failed check is not repeated in this process either.
    hasChecked = true;
    StartRoutine(CheckForUpdates());
}

engine::Routine Updater::CheckForUpdates() {
    auto request = engine::WebRequest::Get(ZestLib::RegionManager::CloudUrl() + "/clients");
    request.Send();
    co_await request;
    if (!request.Error().empty()) {
        engine::Debug::Log("request update error: " + request.Error(), this);
        co_return;
    }
    // With exceptions switched off, malformed text gives a discarded value, which is_object()
    // turns away below.
    const auto reply = nlohmann::json::parse(request.Text(), nullptr, false);
    if (!reply.is_object()) {
        engine::Debug::Log("request update error: the release list is not a JSON object", this);
        co_return;
    }
    _packageName = BuildInfo::AppIdentifier();
    if (_packageName.empty()) co_return;
    std::string remote;
    if (auto list = reply.find("ReleaseVersions"); list != reply.end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            auto name = entry.find("PackageName");
            if (name == entry.end() || !name->is_string() || name->get<std::string>() != _packageName) continue;
            if (auto number = entry.find("ReleaseVersionNumber"); number != entry.end() && number->is_string())
                remote = number->get<std::string>();
            // The first entry with this name decides, even when its number is missing; remote then
            // stays empty and the check ends below.
            break;
        }
    }
    if (remote.empty()) {
        engine::Debug::LogError("can not get remote version number", this);
        co_return;
    }
    const std::string& local = engine::Platform::Facts().versionText;
    // Equal texts end the check before any parsing, so two identical texts need not be readable as
    // numbers.
    if (local == remote) co_return;
    switch (CompareVersions(local, remote)) {
    case Found::Major: onNewMajorVersionFound.Invoke(remote); break;
    case Found::Patch: onNewPatchVersionFound.Invoke(remote); break;
    case Found::Unreadable:
        engine::Debug::Log("update check: cannot compare the versions \"" + local + "\" and \"" + remote + "\"", this);
        break;
    case Found::Nothing: break;
    }
}

Updater::Found Updater::CompareVersions(std::string_view local, std::string_view remote) {
    const auto l = VersionNumbers::Parse(local), r = VersionNumbers::Parse(remote);
    if (!l || !r) return Found::Unreadable;
    // A missing part counts as 0, so "1.2" compares like "1.2.0".
    auto part = [](const std::vector<std::int64_t>& v, std::size_t i) { return i < v.size() ? v[i] : 0; };
    // 1.4.2 gives 104 and 1.5.0 gives 105, so a higher minor number also counts as Major. The
    // weighting keeps major ahead of minor while minor numbers stay below 100.
    const std::int64_t localKey = part(*l, 0) * 100 + part(*l, 1), remoteKey = part(*r, 0) * 100 + part(*r, 1);
    if (localKey < remoteKey) return Found::Major;
    // Only the third number is compared here, and only for equal keys: 1.4.2 against 1.4.3 is
    // Patch.
    if (localKey == remoteKey && part(*l, 2) < part(*r, 2)) return Found::Patch;
    return Found::Nothing;
}

std::string Updater::GetDownloadUrl() const {
    if (ZestLib::RegionManager::IsChinaVersion()) {
        const std::string page = ShellSettings::Text("store", "chinaDownloadPage");
        // An empty setting is returned without the suffix, because GoToUpdate takes an empty text
        // to mean that there is no page.
        return page.empty() ? page : page + "/download.htm";
    }
    const std::string store = ShellSettings::Text("store", "address");
    // _packageName is still empty in an Updater that skipped the check, so the identifier is asked
    // for again.
    const std::string package = _packageName.empty() ? BuildInfo::AppIdentifier() : _packageName;
    return store.empty() ? store : store + "/store/apps/details?id=" + engine::WebRequest::EscapeUrl(package);
}

void Updater::GoToUpdate() {
    const std::string url = GetDownloadUrl();
    if (url.empty()) {
        engine::Debug::LogWarning("No store address is set; the update page cannot be opened.", this);
        return;
    }
    engine::Platform::OpenUrl(url);
}

ZS_REFLECT(Updater::NewVersionFound) {
    type.Name("Updater.NewVersionFound");
}

ZS_REFLECT(Updater) {
    using T = Updater;
    type.Base<engine::Behaviour>()
        .Field("onNewMajorVersionFound", &T::onNewMajorVersionFound)
        .Field("onNewPatchVersionFound", &T::onNewPatchVersionFound)
        .StaticField("hasChecked", &T::hasChecked)
        .Method("GetDownloadUrl", &T::GetDownloadUrl)
        .Method("GoToUpdate", &T::GoToUpdate);
}
