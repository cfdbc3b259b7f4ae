// Pitch shift without a change of speed for one stream of interleaved float frames, over a time-stretcher.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class PitchShifter {
public:
    /// Blocks passed to Process hold at most `maxBlockFrames` frames.
    PitchShifter(int rate, int channels, int maxBlockFrames);
    ~PitchShifter();
    PitchShifter(const PitchShifter&) = delete;
    PitchShifter& operator=(const PitchShifter&) = delete;

    /// Pitch factor (2 = an octave up). Clears the stream and primes it with silence, so the output
    /// runs a fixed latency behind the input and every block comes out whole. Not for the audio thread.
    void Reset(float pitch);
    /// Changes the pitch factor of the running stream, keeping its buffering. Not for the audio thread.
    void SetPitch(float pitch);
    /// Replaces `frames` frames in place by the shifted stream; an underrun comes out as silence.
    /// Does not allocate once primed.
    void Process(float* interleaved, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
