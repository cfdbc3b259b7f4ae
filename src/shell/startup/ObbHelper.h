// ObbHelper: the installed package's facts that the expansion media check needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// Read once per process from engine::Platform (while apk_version is 0).
class ObbHelper {
public:
    /// The running package's name; empty until first read.
    static inline std::string apk_package;
    /// The package's version code: 0 not read yet, -1 not available (the media check is skipped).
    static inline std::int32_t apk_version = 0;
    /// The storage state in which the expansion folder can be used.
    static constexpr const char* Environment_MEDIA_MOUNTED = "mounted";

    static void PopulateOBBData();
    /// The platform's expansion folder; none when its storage is not mounted.
    static std::optional<std::string> GetExpansionFilePath();
    /// "<folder>/main.<version code>.<package>.obb"; none without a folder.
    static std::optional<std::string> GetMainOBBPath(const std::optional<std::string>& expansionFilePath);
    static bool RunningOnAndroid() { return false; }

    static std::int32_t ApkVersion() { return apk_version; }
    static void SetApkVersion(std::int32_t version) { apk_version = version; }
};
