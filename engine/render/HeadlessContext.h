#pragma once
// An OpenGL context with no window and no display server (EGL on Mesa's surfaceless platform),
// drawing into an off-screen buffer of a fixed size.
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"

namespace engine {

class HeadlessContext : public RenderSurface {
public:
    // nullptr and an error text when no context can be made.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string& error);
    ~HeadlessContext() override;

    void makeCurrent() override;
    void releaseCurrent() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    uint32_t framebuffer() const override { return framebuffer_; }
    void present() override;
    bool windowed() const override { return false; }
    void resize(int width, int height);

private:
    uint64_t previousGeneration_ = 0;  // of the context that lived when this one was made
    HeadlessContext() = default;
    void makeBuffers();
    void freeBuffers();

    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
