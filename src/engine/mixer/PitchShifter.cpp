/*
 * Pushes interleaved float blocks through SoundTouch and takes the same number of frames back, so
 * the pitch changes while the length does not. The constructor sets rate and channels before it
 * calls Reset, since the priming there needs a configured stretcher and the silence buffer.
 */
#include "engine/mixer/PitchShifter.h"

#include <SoundTouch.h>

#include <algorithm>

namespace engine {

struct PitchShifter::Impl {
    soundtouch::SoundTouch stretch;
    std::vector<float> silence;
    int channels = 2;
    int maxBlock = 1024;
};

PitchShifter::PitchShifter(int rate, int channels, int maxBlockFrames) : impl(std::make_unique<Impl>()) {
    impl->channels = std::max(1, channels);
    impl->maxBlock = std::max(1, maxBlockFrames);
    impl->stretch.setSampleRate(static_cast<unsigned>(std::max(1, rate)));
    impl->stretch.setChannels(static_cast<unsigned>(impl->channels));
    impl->silence.assign(static_cast<std::size_t>(impl->maxBlock * impl->channels), 0.0f);
    Reset(1.0f);
}

PitchShifter::~PitchShifter() = default;

void PitchShifter::Reset(float pitch) {
    auto& st = impl->stretch;
    st.clear();
    st.setTempo(1.0);
    SetPitch(pitch);
    // Enough silence that the stretcher always holds a whole block of output ready: its own
    // start-up latency, one input sequence (it emits in sequence-sized bursts) and two blocks.
    const int prime = st.getSetting(SETTING_INITIAL_LATENCY) + st.getSetting(SETTING_NOMINAL_INPUT_SEQUENCE) +
                      2 * impl->maxBlock;
    // The last push is cut short so that exactly `prime` frames go in: with maxBlock 1024 and a
    // prime of 5000, four blocks of 1024 and one of 904.
    for (int left = prime; left > 0; left -= impl->maxBlock) {
        st.putSamples(impl->silence.data(), static_cast<unsigned>(std::min(left, impl->maxBlock)));
    }
}

void PitchShifter::SetPitch(float pitch) {
    // The floor keeps a zero, negative or NaN factor from reaching the stretcher.
    impl->stretch.setPitch(std::max(0.05f, pitch));
}

void PitchShifter::Process(float* interleaved, int frames) {
    auto& st = impl->stretch;
    st.putSamples(interleaved, static_cast<unsigned>(frames));
    const auto got = static_cast<int>(st.receiveSamples(interleaved, static_cast<unsigned>(frames)));
    // `got` counts frames, so it is multiplied by the channel count to reach the first unfilled
    // sample.
    if (got < frames) {
        std::fill(interleaved + static_cast<std::ptrdiff_t>(got) * impl->channels,
                  interleaved + static_cast<std::ptrdiff_t>(frames) * impl->channels, 0.0f);
    }
}

} // namespace engine
