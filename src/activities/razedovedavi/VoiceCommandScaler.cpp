/*
 * Applies a size word by multiplying the sticker's current local scale, so repeated words
 * compound, and then marks the SizeFlag as met where the sticker has one.
 */
#include "activities/razedovedavi/VoiceCommandScaler.h"

#include "activities/razedovedavi/VoiceCommandFlagBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

bool VoiceCommandScaler::Apply(engine::SceneObject* target, const SpeechContext*) {
    if (!target) return false;
    Scale(*target->GetTransform(), scaleFactor);
    if (auto* flag = target->GetComponentInChildren<SizeFlag>(true)) flag->SetMet();
    return true;
}

void VoiceCommandScaler::Scale(engine::Transform& target, engine::Vector2 factor) {
    const engine::Vector3 s = target.LocalScale();
    // With factor (2, 2) a scale of (-1.5, 1, 1) becomes (3, 2, 1), since the sign comes from the
    // factor alone.
    target.SetLocalScale({factor.x * std::abs(s.x), factor.y * std::abs(s.y), s.z});
}

ZS_REFLECT(VoiceCommandScaler) {
    type.Base<VoiceCommand>().Field("scaleFactor", &VoiceCommandScaler::scaleFactor);
}
