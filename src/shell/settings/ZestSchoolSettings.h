// ZestSchoolSettings: the members the grown-up settings screen binds.
#pragma once

#include "shell/settings/ParentalControls.h"

#include "engine/core/Component.h"

#include <string>

namespace ZestLib {

/// The members the settings screen binds.
class ZestSchoolSettings : public engine::Behaviour {
public:
    static constexpr const char* EnableExperimentalFeaturesPref = "EnableExperimentalFeatures";

    static std::string CloudUrl();
    static bool AllowFlatulence() { return ParentalControls::AllowFlatulence(); }
    static void SetAllowFlatulence(bool allow) { ParentalControls::SetAllowFlatulence(allow); }
    static bool UseDevRegion();
    static void SetUseDevRegion(bool useDev);
    /// True while the development region is in use, or when the stored integer (0 when absent) is 1.
    static bool EnableExperimentalFeatures();
    /// Stores 1 or 0 and saves the store at once.
    static void SetEnableExperimentalFeatures(bool enable);
};

} // namespace ZestLib
