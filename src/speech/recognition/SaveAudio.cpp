/*
 * Encodes a recording as a WAV file and hands the bytes to the artifact manager under the GUID in
 * artifactId, or logs an error and stores nothing without a valid one.
 */
#include "speech/recognition/SaveAudio.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "foundation/values/GuidValue.h"
#include "learning/service/ArtifactManager.h"
#include "speech/wav/WavDataUtility.h"

namespace ZestLib {

void SaveAudio::SaveRecording(const std::vector<float>& samples) {
    auto* id = artifactId.Get();
    if (!id || !id->IsValidGuid()) {
        engine::Debug::LogError("Can't save recording with a null ArtifactID. Saving will be skipped.", this);
        return;
    }
    // One channel, so the sample count is the vector's size; the samples must already be at 16000
    // Hz, as nothing resamples them.
    const auto bytes = WavDataUtility::FromAudioClipData(samples, static_cast<int>(samples.size()), 1, 16000, true);
    ArtifactManager::Instance()->SetBinary(id->value.ToGuid(), bytes);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SaveAudio) {
    using T = ZestLib::SaveAudio;
    type.Base<engine::Behaviour>().Field("artifactId", &T::artifactId).Method("SaveRecording", &T::SaveRecording);
}
