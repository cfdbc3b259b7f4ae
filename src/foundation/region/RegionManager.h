// RegionManager: the build's region and the cloud service and documents store addresses it selects.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include <string>

namespace ZestLib {

/// The region is fixed when the app is built (ZS_CHINA_VERSION). The hosts come from the settings file:
///   "region": {"global": {"apiHost": "https://…", "docsUrl": "https://…", "videoHost": "https://…"}, "china": {…}}
/// An API base is the region's host followed by "/uslive" or "/dev" (global), "/cnlive" or "/cndev" (China).
class RegionManager : public ManagerBehaviour<RegionManager> {
public:
    static bool IsChinaVersion();
    /// The stored "UseDevRegion" equals 1; 0 (live) when nothing is stored. Setting stores 1 or 0 and
    /// saves the preference store at once.
    static bool UseDevRegion();
    static void SetUseDevRegion(bool useDev);
    /// The cloud service's base address: the region's development or live API base.
    static std::string CloudUrl();
    /// The documents store's base address of the build's region.
    static std::string DocsURL();
    /// The content host lesson videos are downloaded from ("videoHost" of the build's region); empty when unset.
    static std::string VideoHost();

    static constexpr const char* kUseDevRegionKey = "UseDevRegion";
};

} // namespace ZestLib
