// BuildInfo: the build facts of the manifest the build adds to the app, read once per process.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The manifest (engine::Platform::Facts().buildManifest) is one JSON object; every entry is kept as text
/// (null as empty), in the manifest's order. Without a manifest, with one that is not a JSON object, or
/// for a key it lacks, the properties give their defaults: the package identifier, "n/a" for the build
/// number and "local" for the rest.
class BuildInfo {
public:
    static constexpr const char* kBundleIdKey = "bundleId";
    static constexpr const char* kBuildNumberKey = "buildNumber";
    static constexpr const char* kBranchKey = "scmBranch";
    static constexpr const char* kCommitKey = "scmCommitId";
    static constexpr const char* kEngineVersionKey = "engineVersion";
    static constexpr const char* kBuildNameKey = "cloudBuildTargetName";

    /// The text under the key; empty when the manifest has no such key.
    static std::string GetValue(std::string_view key);

    static std::string AppIdentifier();
    static std::string BuildNumber();
    static std::string Branch();
    static std::string Commit();
    static std::string EngineVersion();
    static std::string BuildName();

    /// Forgets what was read, so the next GetValue reads the manifest again (test worlds do this).
    static void Reset();

private:
    static void Initialize();
    static std::string ValueOr(std::string_view key, std::string fallback);
    static inline bool _initialized = false;
    static inline std::vector<std::pair<std::string, std::string>> _dict;
};
