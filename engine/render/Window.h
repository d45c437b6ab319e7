#pragma once
// The game's desktop window (SDL2) with its OpenGL 3.3 core context. Resizable; F11 toggles
// full screen; F3 toggles the statistics overlay. Events reach it through handleEvent, called
// by whoever pumps SDL's queue (the input module).
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"

namespace engine {

class Window : public RenderSurface {
public:
    // nullptr and an error text when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, bool vsync,
                                        std::string& error);
    ~Window() override;

    void makeCurrent() override;
    void releaseCurrent() override;
    int width() const override;
    int height() const override;
    uint32_t framebuffer() const override { return 0; }
    void present() override;
    bool windowed() const override { return true; }

    // Takes a `const SDL_Event*`. Handles resizing, closing (the engine is asked to quit), F11 and
    // F3; returns whether the event was the window's alone.
    bool handleEvent(const void* sdlEvent);
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Returns whether the driver accepted the setting (some, e.g. under Xvfb, refuse it).
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }
    void setTitle(const std::string& title);
    // Called when the statistics key is pressed.
    void setStatsToggle(std::function<void()> toggle) { statsToggle_ = std::move(toggle); }

private:
    Window() = default;
    void updateScreenInfo();

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    std::function<void()> statsToggle_;
};

}  // namespace engine
