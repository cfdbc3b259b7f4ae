// ScreenSleep: keeps the screen from blanking while a video plays, and gives it back to the system.
#pragma once

namespace engine {

/// One setting for the whole app, as the system's sleep time-out is: the last call wins. While kept
/// awake the system's screen saver is off (nothing to switch without a video device). Main thread.
class ScreenSleep {
public:
    /// true: never blank; false: back to the system's own setting.
    static void SetKeepAwake(bool awake);
    static bool IsKeptAwake();
};

} // namespace engine
