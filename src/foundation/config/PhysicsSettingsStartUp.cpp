#include "foundation/config/PhysicsSettingsStartUp.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/storage/Folders.h"
#include "foundation/config/RuntimeInitializers.h"

#include <filesystem>
#include <system_error>

namespace ZestLib {

bool PhysicsSettingsStartUp::Load() {
    engine::Physics2DSettings::Reset();
    const auto path = engine::Folders::Content() / kFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Debug::Log("No physics settings at " + path.string() + "; the defaults apply.");
        return false;
    }
    return engine::Physics2DSettings::LoadFile(path.string());
}

namespace {
// Colliders read their layers as the first scene loads, so the settings come before it.
const RuntimeInitializer kPhysicsSettingsInit{InitializePhase::BeforeSceneLoad, "Physics2DSettings.Load",
                                              &PhysicsSettingsStartUp::Load};
} // namespace

} // namespace ZestLib
