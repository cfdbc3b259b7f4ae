/*
 * Copies the build facts into reflected text fields once, at start, for a panel to bind. The
 * version comes from the platform and the other texts from BuildInfo, so a later BuildInfo::Reset
 * does not change what is shown.
 */
#include "shell/startup/BuildInfoUI.h"

#include "shell/startup/BuildInfo.h"

#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"

void BuildInfoUI::Start() {
    packageName = BuildInfo::AppIdentifier();
    version = engine::Platform::Facts().versionText;
    // Without a manifest this reads "local - n/a".
    buildNumber = BuildInfo::BuildName() + " - " + BuildInfo::BuildNumber();
    branch = BuildInfo::Branch();
    commit = BuildInfo::Commit();
    engineVersion = BuildInfo::EngineVersion();
}

ZS_REFLECT(BuildInfoUI) {
    using T = BuildInfoUI;
    type.Base<engine::Behaviour>()
        .Field("packageName", &T::packageName)
        .Field("version", &T::version)
        .Field("buildNumber", &T::buildNumber)
        .Field("branch", &T::branch)
        .Field("commit", &T::commit)
        .Field("engineVersion", &T::engineVersion);
}
