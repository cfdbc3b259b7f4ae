// Updater: once per process, compares the cloud service's release list with the running version.
#pragma once

#include "foundation/events/OneArgEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

/// When it starts (unless a check already ran in this process): GET RegionManager::CloudUrl() + "/clients",
/// takes the first "ReleaseVersions" entry whose "PackageName" is this package and raises one of the events
/// with its "ReleaseVersionNumber" when it is newer. A version text that is not dot-separated numbers
/// ends the check with a log line and no event.
class Updater : public engine::Behaviour {
public:
    /// Carries the remote version text.
    class NewVersionFound : public ZestLib::OneArgEvent<const std::string&> {};

    /// The remote major × 100 + minor is above the running one's.
    NewVersionFound onNewMajorVersionFound;
    /// Same major and minor, newer patch.
    NewVersionFound onNewPatchVersionFound;
    /// The check has run in this process; never cleared.
    static inline bool hasChecked = false;

    /// China builds: the settings' "store"/"chinaDownloadPage" + "/download.htm"; else "store"/"address" +
    /// "/store/apps/details?id=" + the package. Empty when the setting is.
    std::string GetDownloadUrl() const;
    /// Opens GetDownloadUrl() in the browser (logged and skipped when there is none).
    void GoToUpdate();

    enum class Found { Nothing, Major, Patch, Unreadable };
    /// The comparison of the check (Unreadable: a text that is not dot-separated numbers).
    static Found CompareVersions(std::string_view local, std::string_view remote);

protected:
    void Start() override;

private:
    engine::Routine CheckForUpdates();
    std::string _packageName;
};
