/*
 * Deactivates the owner inside Awake and keeps no state, so other code must activate it again.
 */
#include "behaviours/animation/InactiveOnAwake.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

void InactiveOnAwake::Awake() { Owner()->SetActive(false); }

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::InactiveOnAwake) { type.Base<engine::Behaviour>(); }
