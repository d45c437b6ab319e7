#pragma once
// Where frames end up: a window's back buffer or a headless off-screen buffer.
#include <cstdint>

namespace engine {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual void makeCurrent() = 0;
    // Leaves the thread with no current context, so that another one can be made current.
    virtual void releaseCurrent() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The framebuffer name that frames are finally drawn into.
    virtual uint32_t framebuffer() const = 0;
    virtual void present() = 0;
    virtual bool windowed() const = 0;
};

}  // namespace engine
