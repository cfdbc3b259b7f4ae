/*
 * Caches the package name and version code and builds the expansion file's path from them. Both
 * path methods fill the cache themselves, so they need no earlier call.
 */
#include "shell/startup/ObbHelper.h"

#include "engine/platform/Platform.h"

void ObbHelper::PopulateOBBData() {
    // Only 0 counts as unread, so a version set beforehand also stops the package name from being
    // read.
    if (apk_version != 0) return;
    const auto& facts = engine::Platform::Facts();
    apk_package = facts.packageIdentifier;
    apk_version = facts.versionCode;
}

std::optional<std::string> ObbHelper::GetExpansionFilePath() {
    PopulateOBBData();
    const auto& facts = engine::Platform::Facts();
    if (facts.externalStorageState != Environment_MEDIA_MOUNTED || facts.expansionFolder.empty()) return std::nullopt;
    return facts.expansionFolder.string();
}

std::optional<std::string> ObbHelper::GetMainOBBPath(const std::optional<std::string>& expansionFilePath) {
    PopulateOBBData();
    if (!expansionFilePath) return std::nullopt;
    return *expansionFilePath + "/main." + std::to_string(apk_version) + "." + apk_package + ".obb";
}
