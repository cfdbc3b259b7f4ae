/*
 * Registers the playback category call to run before the first scene loads; constructing the
 * namespace-scope constant does the registering.
 */
#include "foundation/config/AVAudioSession.h"

#include "foundation/config/RuntimeInitializers.h"

namespace ZestLib {
namespace {
const RuntimeInitializer kAudioSessionInit{InitializePhase::BeforeSceneLoad, "AVAudioSession.SetPlaybackCategory",
                                           &AVAudioSession::SetPlaybackCategory};
} // namespace
} // namespace ZestLib
