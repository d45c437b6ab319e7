#pragma once
// Pixels for the interface (sprites, icon sheets, glyph atlases), kept on the CPU and uploaded to the
// GPU by the interface renderer whenever they change. Can also wrap a texture the renderer made
// (a picture of a 3D thing drawn to a texture).
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

class Texture {
public:
    enum class Format { Rgba8, Alpha8 };

    Texture(int width, int height, Format format = Format::Rgba8);
    // A texture owned elsewhere (by the renderer), drawn as it is; never uploaded or freed here.
    static Texture wrapGlTexture(unsigned glId, int width, int height);
    // A texture the renderer draws into (a camera's target): its GL name is asked for at every
    // draw, since the target is made, and made again, in whatever context is current.
    static Texture drawnByRenderer(std::function<unsigned()> glName, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }
    // Call after changing pixels, so the GPU copy is refreshed before the next draw.
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }
    bool external() const { return external_; }
    // The GL name of an external texture now (0 when it does not exist in this context).
    unsigned externalName() const { return source_ ? source_() : glId; }

    // The renderer's bookkeeping of the GPU copy.
    unsigned glId = 0;
    uint64_t uploadedVersion = 0;
    uint64_t contextGeneration = 0;

private:
    int width_, height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    bool external_ = false;
    std::function<unsigned()> source_;
};

}  // namespace engine::ui
