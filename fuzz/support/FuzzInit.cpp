// Shared by every fuzz target: libFuzzer calls this once before the first input.
#include "engine/core/Debug.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Millions of inputs each logging a rejection would drown the fuzzer's own output.
    engine::Debug::SetEcho(false);
    return 0;
}
