#pragma once
// The size of the game's drawing surface in pixels, kept current by the window (or the headless
// renderer), read by the interface and the game.
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static int refreshRate() { return refreshRate_; }
    static bool fullScreen() { return fullScreen_; }
    static void setSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void setDpi(float d) { dpi_ = d; }
    static void setRefreshRate(int hz) { refreshRate_ = hz; }
    static void setFullScreenFlag(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96;
    static inline int refreshRate_ = 60;
    static inline bool fullScreen_ = false;
};

}  // namespace engine
