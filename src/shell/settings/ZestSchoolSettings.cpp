/*
 * Gives a settings screen one set of static accessors and reflects them as properties and methods.
 * Region values pass through to RegionManager, and the experimental switch is kept in the
 * preferences. The component holds no copy, so every read asks the source again.
 */
#include "shell/settings/ZestSchoolSettings.h"

#include "foundation/region/RegionManager.h"

#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"

namespace ZestLib {

std::string ZestSchoolSettings::CloudUrl() {
    return RegionManager::CloudUrl();
}
bool ZestSchoolSettings::UseDevRegion() {
    return RegionManager::UseDevRegion();
}
void ZestSchoolSettings::SetUseDevRegion(bool useDev) {
    RegionManager::SetUseDevRegion(useDev);
}

bool ZestSchoolSettings::EnableExperimentalFeatures() {
    // The development region wins over the stored value: setting this to false there is saved, but
    // it still reads true until the region is switched back.
    return UseDevRegion() || engine::Preferences::GetInt(EnableExperimentalFeaturesPref, 0) == 1;
}
void ZestSchoolSettings::SetEnableExperimentalFeatures(bool enable) {
    engine::Preferences::SetInt(EnableExperimentalFeaturesPref, enable ? 1 : 0);
    engine::Preferences::Save();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ZestSchoolSettings) {
    using T = ZestLib::ZestSchoolSettings;
    // The accessors are static, so the lambdas ignore the instance they are given. CloudUrl has no
    // setter and is read only.
    type.Base<engine::Behaviour>()
        .Property("CloudUrl", [](T&) { return T::CloudUrl(); })
        .Property(
            "AllowFlatulence", [](T&) { return T::AllowFlatulence(); },
            [](T&, bool v) { T::SetAllowFlatulence(v); })
        .Property(
            "UseDevRegion", [](T&) { return T::UseDevRegion(); }, [](T&, bool v) { T::SetUseDevRegion(v); })
        .Property(
            "EnableExperimentalFeatures", [](T&) { return T::EnableExperimentalFeatures(); },
            [](T&, bool v) { T::SetEnableExperimentalFeatures(v); })
        .Method("SetAllowFlatulence", &T::SetAllowFlatulence)
        .Method("SetUseDevRegion", &T::SetUseDevRegion)
        .Method("SetEnableExperimentalFeatures", &T::SetEnableExperimentalFeatures);
}
