// BuildFacts: what the build recorded about itself (version, commit, branch, manifest, developer build).
#pragma once

#include <string_view>

#ifndef ZS_DEVELOPER_BUILD
#define ZS_DEVELOPER_BUILD 0
#endif

namespace engine {

/// Fixed when the app is built: cmake/BuildFacts.cmake writes them on every build. A build from sources
/// without git records "unknown" for the commit and the branch.
class BuildFacts {
public:
    /// The project's version, "major.minor.patch" ("0.1.0").
    static std::string_view Version();
    /// The full commit hash the build was made from, or "unknown".
    static std::string_view Commit();
    /// The branch checked out when the build was made, or "unknown" ("HEAD" on a detached checkout).
    static std::string_view Branch();
    /// The package identifier the build was configured with.
    static std::string_view PackageIdentifier();
    /// The build manifest's JSON text: bundleId, buildNumber, scmBranch, scmCommitId, engineVersion,
    /// cloudBuildTargetName.
    static std::string_view Manifest();
    /// A developer build (Debug and test builds): the compile-time flag ZS_DEVELOPER_BUILD.
    static constexpr bool kDeveloperBuild = ZS_DEVELOPER_BUILD != 0;
};

} // namespace engine
