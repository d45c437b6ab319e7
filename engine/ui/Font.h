#pragma once
// A TrueType font: metrics for laying out text at any size, and glyph pictures baked on demand into
// an atlas texture at the pixel sizes the screen needs (so text stays sharp at every scale).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

struct GlyphImage {
    Rect uv;         // in the atlas; empty for blank glyphs such as the space
    Vec2 offset{0};  // bottom left corner from the pen on the baseline, pixels, y up
    Vec2 size{0};    // pixels
};

class Font {
public:
    // Reads a .ttf file; a file that cannot be read gives a font with no glyphs (and a log line),
    // so text still lays out with a plain advance instead of taking the game down.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game's two faces (DejaVu Sans and DejaVu Sans Bold), loaded once.
    static Font& regular();
    static Font& bold();

    bool valid() const { return info_ != nullptr; }
    const std::string& path() const { return path_; }
    float ascent(float size) const { return ascent_ * size; }
    float descent(float size) const { return descent_ * size; }  // negative
    float lineHeight(float size) const { return lineHeight_ * size; }
    float advance(char32_t codepoint, float size);

    // The glyph baked at `pixelSize` pixels per em.
    const GlyphImage& glyph(char32_t codepoint, int pixelSize);
    const Texture& atlas() const { return atlas_; }

private:
    struct Shelf {
        int y, height, x;
    };
    float unscaledAdvance(char32_t codepoint);
    bool place(int w, int h, int& x, int& y);
    void resetAtlas();

    std::string path_;
    std::vector<unsigned char> data_;
    void* info_ = nullptr;  // stbtt_fontinfo
    float unitsToEm_ = 0;
    float ascent_ = 0.76f, descent_ = -0.24f, lineHeight_ = 1.17f;
    float asciiAdvance_[128];
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<uint64_t, GlyphImage> glyphs_;
    Texture atlas_;
    std::vector<Shelf> shelves_;
};

}  // namespace engine::ui
