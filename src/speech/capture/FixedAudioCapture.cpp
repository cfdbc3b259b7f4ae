/*
 * Gathers every captured slice in a list that exists only from InternalStarted to InternalEnd and
 * hands the joined audio to onSuccess once enough has come in. ShouldContinue decides on the
 * length and calls StopRecording itself. StopRecording leaves the list in place, so the slices
 * stay until InternalEnd drops them. The listeners added in Start turn both errors and time-outs
 * into onFailure.
 */
#include "speech/capture/FixedAudioCapture.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace ZestLib {

void FixedAudioCapture::Start() {
    onError.AddListenerWithoutArgument(this, [this] { onFailure.Invoke(); });
    onTimeout.AddListener(this, [this] { onFailure.Invoke(); });
}

void FixedAudioCapture::InternalStarted() {
    slices_.emplace();
}

void FixedAudioCapture::InternalCaptured(float /*peak*/) {
    if (slices_) slices_->push_back(GetSamples());
}

bool FixedAudioCapture::ShouldContinue() {
    if (!AudioCaptureBase::ShouldContinue()) return false;
    const std::size_t count = slices_ ? slices_->size() : 0;
    // Length is judged in whole slices of 1024 / 16000 = 0.064 s, so 1 second takes 16 slices
    // (1.024 s).
    if (secondsToRecord <= static_cast<float>(count) * SliceDuration) {
        StopRecording();
        return false;
    }
    return true;
}

void FixedAudioCapture::StopRecording() {
    if (!slices_) return;
    std::vector<float> joined;
    joined.reserve(slices_->size() * SliceSamples);
    for (const auto& slice : *slices_) joined.insert(joined.end(), slice.begin(), slice.end());
    if (normalizeOutput) {
        float largest = 0;
        for (float v : joined) largest = std::max(largest, std::fabs(v));
        // A silent recording keeps scale 1, which avoids dividing by zero; a peak of 0.25 gives a
        // scale of 4.
        const float scale = largest == 0 ? 1.0f : 1.0f / largest;
        for (float& v : joined) v *= scale;
    }
    onSuccess.Invoke(joined);
}

void FixedAudioCapture::InternalEnd() {
    slices_.reset();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::FixedAudioCapture) {
    using T = ZestLib::FixedAudioCapture;
    type.Base<ZestLib::AudioCaptureBase>()
        .Field("onSuccess", &T::onSuccess)
        .Field("onTimeout", &T::onTimeout)
        .Field("onFailure", &T::onFailure)
        .Field("secondsToRecord", &T::secondsToRecord)
        .Field("normalizeOutput", &T::normalizeOutput)
        .Method("StopRecording", &T::StopRecording);
}
