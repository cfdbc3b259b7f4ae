// Listeners of the trace: they hear every trace line, printed or not (a scripted run waits on them).
#pragma once

#include <functional>
#include <string_view>

namespace engine::trace {

using Listener = std::function<void(std::string_view)>;

/// Main thread only, as the trace is. Returns a token for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int token);

} // namespace engine::trace
