/*
 * Opens an SDL window with its OpenGL context and passes its size, refresh rate and DPI on to
 * Screen. open() brings up the video subsystem, the window and the context in that order, undoing
 * the earlier steps if one fails; the destructor takes them down in reverse. Events arrive through
 * handleEvent(), where true means the event is consumed. Resizes, moves and full-screen changes
 * all end in updateScreenInfo().
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/GraphicsContext.h"

namespace engine {

namespace {
SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, bool vsync, std::string& error) {
    // SDL counts subsystem starts, so each successful start here is paired with one
    // SDL_QuitSubSystem, on the failure paths or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes have to be set before the window is created, because SDL chooses the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 64),
                                     std::max(height, 64),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(w);
    if (!context) {
        // The error text is copied before the cleanup calls, which may replace SDL's last error.
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> out(new Window());
    out->window_ = w;
    out->context_ = context;
    SDL_GL_MakeCurrent(w, context);
    GraphicsContext::begin();
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A refusal is reported only if vertical sync was asked for.
    if (!out->setVsync(vsync) && vsync) Debug::logWarning("The display driver refused vertical sync");
    out->updateScreenInfo();
    error.clear();
    return out;
}

Window::~Window() {
    SDL_GL_MakeCurrent(sdl(window_), context_);
    // Runs while the context still exists; the context is then deleted before its window.
    GraphicsContext::end();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(sdl(window_), context_); }

void Window::releaseCurrent() { SDL_GL_MakeCurrent(sdl(window_), nullptr); }

int Window::width() const {
    int w = 0, h = 0;
    // The drawable size is in pixels and can exceed the window size on high-DPI displays: 800
    // units at a scale of 2 give 1600.
    SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return h;
}

void Window::present() { SDL_GL_SwapWindow(sdl(window_)); }

bool Window::setVsync(bool on) {
    // Some drivers (Xvfb's among them) refuse; then frames are not paced by the display.
    const bool accepted = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vsync_ = on && accepted;
    return accepted;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(sdl(window_), title.c_str()); }

void Window::setFullscreen(bool on) {
    // The desktop variant keeps the display's resolution and stretches the window over it. On
    // failure `fullscreen_` keeps its old value, so the next F11 tries the same change again.
    if (SDL_SetWindowFullscreen(sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::logWarning(std::string("Cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    updateScreenInfo();
}

void Window::updateScreenInfo() {
    Screen::setSize(width(), height());
    Screen::setFullScreenFlag(fullscreen_);
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(sdl(window_));
    // SDL reports a refresh rate of 0 when it is unknown; Screen then keeps the value it had. The
    // DPI below is treated the same way.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Screen::setRefreshRate(mode.refresh_rate);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::setDpi(ddpi);
}

bool Window::handleEvent(const void* sdlEvent) {
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    if (!e) return false;
    switch (e->type) {
        case SDL_QUIT:
            if (Engine::exists()) Engine::current().requestQuit();
            return false;  // others may want to save on quit
        case SDL_WINDOWEVENT:
            // Events of other windows are left for whoever owns them.
            if (e->window.windowID != SDL_GetWindowID(sdl(window_))) return false;
            if (e->window.event == SDL_WINDOWEVENT_CLOSE) {
                if (Engine::exists()) Engine::current().requestQuit();
                return true;
            }
            // A move counts too, since it may put the window on a display with another refresh
            // rate or DPI.
            if (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED ||
                e->window.event == SDL_WINDOWEVENT_MOVED) {
                updateScreenInfo();
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            if (e->key.keysym.sym == SDLK_F11) {
                // Repeats from a held key are consumed without effect; otherwise holding F11 would
                // keep switching modes.
                if (!e->key.repeat) setFullscreen(!fullscreen_);
                return true;
            }
            if (e->key.keysym.sym == SDLK_F3) {
                if (!e->key.repeat && statsToggle_) statsToggle_();
                return true;
            }
            return false;
        default: return false;
    }
}

}  // namespace engine
