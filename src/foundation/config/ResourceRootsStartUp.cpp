// The content pack and the generated resources must not name one resource twice: the generated copy
// would never be found.
#include "engine/resources/Resources.h"
#include "foundation/config/RuntimeInitializers.h"

namespace ZestLib {
namespace {

bool CheckResourceRoots() { return engine::Resources::DuplicateNames().empty(); }

const RuntimeInitializer kResourceRootsInit{InitializePhase::BeforeSceneLoad, "Resources.CheckRoots", &CheckResourceRoots};

} // namespace
} // namespace ZestLib
