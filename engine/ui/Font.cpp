/*
 * Reads a TrueType file through stb_truetype and serves two things from it: advances and line
 * metrics, kept per em and multiplied by the size asked for, and glyph bitmaps, baked at a given
 * pixel size into one shared atlas. Both are cached on first use. Glyphs are packed in rows called
 * shelves, and when no room is left the whole atlas is emptied and filled again on demand.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine::ui {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;
const char* const kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFallbackAdvance = 0.55f;

stbtt_fontinfo* info(void* p) { return static_cast<stbtt_fontinfo*>(p); }

}  // namespace

Font::Font(const std::string& path) : path_(path), atlas_(kAtlasSize, kAtlasSize, Texture::Format::Alpha8) {
    // Negative means not measured yet.
    for (float& a : asciiAdvance_) a = -1;
    std::ifstream in(path, std::ios::binary);
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged as long as the font lives.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* fi = new stbtt_fontinfo{};
    if (data_.empty() || stbtt_GetFontOffsetForIndex(data_.data(), 0) < 0 || !stbtt_InitFont(fi, data_.data(), 0)) {
        Debug::logError("Font: cannot read " + path + "; text will show without glyphs");
        delete fi;
        return;
    }
    // Set only after the font has opened; until then the metrics keep their defaults from the
    // header, and a null here selects the fallback advance.
    info_ = fi;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(fi, &ascent, &descent, &gap);
    unitsToEm_ = stbtt_ScaleForMappingEmToPixels(fi, 1.0f);
    ascent_ = ascent * unitsToEm_;
    descent_ = descent * unitsToEm_;
    // The descent is negative, so subtracting it adds the part below the baseline.
    lineHeight_ = (ascent - descent + gap) * unitsToEm_;
}

Font::~Font() { delete info(info_); }

Font& Font::regular() {
    static Font font(kRegularPath);
    return font;
}

Font& Font::bold() {
    static Font font(kBoldPath);
    return font;
}

float Font::unscaledAdvance(char32_t cp) {
    if (!info_) return kFallbackAdvance;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info(info_), int(cp), &advance, &bearing);
    return advance * unitsToEm_;
}

float Font::advance(char32_t cp, float size) {
    if (cp < 128) {
        float& a = asciiAdvance_[cp];
        if (a < 0) a = unscaledAdvance(cp);
        return a * size;
    }
    auto it = advances_.find(cp);
    if (it == advances_.end()) it = advances_.emplace(cp, unscaledAdvance(cp)).first;
    return it->second * size;
}

// Glyphs and shelves must be cleared together, or a cached glyph would point at pixels given to
// another. References returned by glyph() before this are no longer valid.
void Font::resetAtlas() {
    // The atlas is full: start over; the glyphs still in use bake again on the next draw.
    Debug::logWarning("Font: glyph atlas of " + path_ + " is full; rebuilding it");
    glyphs_.clear();
    shelves_.clear();
    std::memset(atlas_.pixels(), 0, size_t(kAtlasSize) * kAtlasSize);
    atlas_.markChanged();
}

// Takes the first shelf that is tall and free enough, else opens one below the last. In an empty
// atlas a 20x30 glyph goes to (0, 0), a 10x25 one then to (21, 0), and one 31 tall opens a shelf
// at y = 31.
bool Font::place(int w, int h, int& x, int& y) {
    for (Shelf& s : shelves_)
        if (h <= s.height && s.x + w <= kAtlasSize) {
            x = s.x;
            y = s.y;
            s.x += w + kPadding;
            return true;
        }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height + kPadding;
    if (top + h > kAtlasSize || w > kAtlasSize) return false;
    shelves_.push_back({top, h, w + kPadding});
    x = 0;
    y = top;
    return true;
}

const GlyphImage& Font::glyph(char32_t cp, int pixelSize) {
    // The code point sits above the low 16 bits, which hold the size, so each size of a character
    // has its own entry.
    const uint64_t key = uint64_t(cp) << 16 | uint64_t(pixelSize & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphImage g;
    if (info_) {
        const float scale = stbtt_ScaleForMappingEmToPixels(info(info_), float(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(info(info_), int(cp), scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        int ax = 0, ay = 0;
        if (w > 0 && h > 0) {
            if (!place(w, h, ax, ay)) {
                resetAtlas();
                // A glyph too big even for an empty atlas is cached as blank, so that asking again
                // does not wipe the atlas again.
                if (!place(w, h, ax, ay)) return glyphs_[key] = g;
            }
            stbtt_MakeCodepointBitmap(info(info_), atlas_.pixels() + size_t(ay) * kAtlasSize + size_t(ax), w, h,
                                      kAtlasSize, scale, scale, int(cp));
            atlas_.markChanged();
            const float inv = 1.0f / kAtlasSize;
            g.uv = {{ax * inv, ay * inv}, {(ax + w) * inv, (ay + h) * inv}};
            // stb_truetype's box has y pointing down, so its lower edge y1 is negated: a tail 3
            // pixels below the baseline gives -3.
            g.offset = {float(x0), float(-y1)};
            g.size = {float(w), float(h)};
        }
    }
    return glyphs_[key] = g;
}

}  // namespace engine::ui
