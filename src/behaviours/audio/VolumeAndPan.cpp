/*
 * Each frame Update hands the object's world position to At and writes the resulting pan and
 * volume to the source found in Awake. At depends on its arguments alone, so a mix can be worked
 * out without a component.
 */
#include "behaviours/audio/VolumeAndPan.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

VolumeAndPan::Mix VolumeAndPan::At(engine::Vector3 position, float silenceDistance) {
    const float d = position.Magnitude();
    // The negated test also catches NaN, keeping it out of the divisions below; the pan is then
    // just the sign of x.
    if (!(silenceDistance > 0)) return {position.x > 0 ? 1.f : position.x < 0 ? -1.f : 0.f, d > 0 ? 0.f : 1.f};
    // Past the distance the sound stays silent instead of coming back with the cosine.
    const float t = std::clamp(d / silenceDistance, 0.f, 1.f);
    // The factor is half of pi, so the volume follows a quarter cosine: at distance 10 of 20, t is
    // 0.5 and the volume about 0.71. The max removes the tiny negative value that rounding gives
    // at t = 1.
    return {std::clamp(position.x / silenceDistance, -1.f, 1.f), std::max(0.f, std::cos(t * 1.5707964f))};
}

void VolumeAndPan::Awake() { source_.Reset(GetComponent<engine::AudioSource>()); }

void VolumeAndPan::Update() {
    if (!source_) return;
    const Mix mix = At(Owner()->GetTransform()->Position(), silenceDistance);
    source_->SetPanStereo(mix.pan);
    source_->SetVolume(mix.volume);
}

ZS_REFLECT(VolumeAndPan) {
    type.Base<engine::Behaviour>().Field("silenceDistance", &VolumeAndPan::silenceDistance);
}
