#pragma once
// The desktop's own settings, kept in the save: window or full screen, the share of the window's
// size the 3D scene is drawn at, vsync and a frame-rate limit, and the frame-rate counter. Each
// acts at once on the window, the renderer and the frame loop.
#include <optional>
#include <vector>

namespace game {

class DisplaySettings {
public:
    static constexpr const char* kFullScreenKey = "FullScreen";
    static constexpr const char* kRenderScaleKey = "RenderScale";
    static constexpr const char* kVsyncKey = "Vsync";
    static constexpr const char* kFrameLimitKey = "FrameRateLimit";  // as the frame loop reads it
    static constexpr const char* kShowFpsKey = "ShowFps";
    // The limits the panel offers; nullopt is the display's refresh, 0 none.
    static const std::vector<std::optional<int>>& FrameLimits();

    static bool FullScreen();
    static void SetFullScreen(bool on);
    static float RenderScale();
    static void SetRenderScale(float scale);
    // The player's wish (on unless turned off), which the window opens with.
    static bool Vsync();
    // What the window does: some drivers refuse vsync. The wish where there is no window.
    static bool VsyncActive();
    static void SetVsync(bool on);
    static std::optional<int> FrameLimit();
    static void SetFrameLimit(std::optional<int> framesPerSecond);
    static bool ShowFps();
    static void SetShowFps(bool on);

    // At start-up: the stored choices that the command line did not already make. The window's
    // own state (F11, --fullscreen) is left as it is.
    static void ApplyStored();
};

}  // namespace game
