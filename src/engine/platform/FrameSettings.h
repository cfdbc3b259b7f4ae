// FrameSettings: how the window paces frames (vertical sync and a frame-rate cap), set by code at any time.
#pragma once

namespace engine {

class FrameSettings {
public:
    /// 0: no vertical sync; 1 (the default): wait for every refresh.
    static int VSyncCount();
    static void SetVSyncCount(int count);
    /// Frames a second the loop holds to; 0 or less means no cap (the default).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
