/*
 * Switches the owning object on or off by build region, with one flag for each side.
 */
#include "shell/startup/ActiveByVersion.h"

#include "foundation/region/RegionManager.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void ActiveByVersion::Refresh() {
    const bool china = ZestLib::RegionManager::IsChinaVersion();
    // Both flags default to false, so an object left unconfigured is hidden in either build.
    Owner()->SetActive(china ? showForChina : showForWorld);
}

ZS_REFLECT(ActiveByVersion) {
    type.Base<engine::Behaviour>()
        .Field("showForChina", &ActiveByVersion::showForChina)
        .Field("showForWorld", &ActiveByVersion::showForWorld)
        .Method("Refresh", &ActiveByVersion::Refresh);
}
