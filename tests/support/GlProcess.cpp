// Processes that made an OpenGL context skip the exit-time leak check: its stop-the-world tracer can
// crash on the software driver's thread stacks, and the driver's own allocations are not ours to check.
#include "support/GlProcess.h"

#include <atomic>

namespace {
std::atomic<bool> glProcess{false};
}

namespace testing_support {
void MarkGlProcess() { glProcess = true; }
} // namespace testing_support

extern "C" int __lsan_is_turned_off() { return glProcess ? 1 : 0; }
