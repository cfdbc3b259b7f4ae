// PhysicsSettingsStartUp: the content pack's physics settings, read before the first scene loads.
#pragma once

#include <string_view>

namespace ZestLib {

class PhysicsSettingsStartUp {
public:
    /// Beside the scenes, in the content folder.
    static constexpr std::string_view kFileName = "Physics2DSettings.json";

    /// Back to the defaults, then the content folder's settings file over them. A missing file keeps the
    /// defaults and is logged once; a broken one is logged by the settings reader. Runs as a first-phase
    /// start-up initialiser; false when the file is missing or was refused.
    static bool Load();
};

} // namespace ZestLib
