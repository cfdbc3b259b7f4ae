// Libraries' own messages (SDL's log, the ALSA library's errors) routed into our log as verbose lines.
#pragma once

namespace engine {

/// Once, before SDL or a sound device is first used: from then on SDL and ALSA write nothing to the
/// terminal themselves; their lines reach the log handlers as LogType::Verbose. Main thread only.
void RouteLibraryLogs();

} // namespace engine
