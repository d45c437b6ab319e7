/*
 * Turns a caption into glyph quads. populate takes its glyphs from layoutFor, which parses and
 * lays out again when its key differs from the stored one, then picks a raster size for each glyph
 * and hands the batch a textured quad. preferredSize runs the same parse and layout steps without
 * touching the cache.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"

namespace engine::ui {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 200;

}  // namespace

// Nothing needs resetting here: the text is part of the key that the next layoutFor compares.
void Text::setText(std::string text) { text_ = std::move(text); }

Font& Text::regularFace() const {
    if (font) return *font;
    return bold ? Font::bold() : Font::regular();
}

// An explicit font serves as both faces, so bold characters then look like the rest.
Font& Text::boldFace() const { return font ? *font : Font::bold(); }

Text::CacheKey Text::key(const Rect& rect) const {
    return {text_, fontSize, lineSpacing, rect.width(), rect.height(), wrap, richText, bold, alignment, font};
}

const TextLayoutResult& Text::layoutFor(const Rect& rect) {
    CacheKey k = key(rect);
    if (cached_ && k == cachedKey_) return cache_;
    std::vector<StyledChar> chars = RichText::parse(text_, richText);
    if (bold)
        for (StyledChar& c : chars) c.bold = true;
    cache_ = TextLayout::layout(chars, regularFace(), boldFace(), {fontSize, lineSpacing, wrap, alignment, rect});
    cachedKey_ = std::move(k);
    cached_ = true;
    return cache_;
}

Vec2 Text::preferredSize(float width) {
    const bool wrapped = wrap && width > 0;
    // Height and alignment move the block but do not change its size, so a flat probe is enough.
    const Rect probe{{0, 0}, {wrapped ? width : 1e6f, 0}};
    std::vector<StyledChar> chars = RichText::parse(text_, richText);
    if (bold)
        for (StyledChar& c : chars) c.bold = true;
    return TextLayout::layout(chars, regularFace(), boldFace(),
                              {fontSize, lineSpacing, wrapped, TextAlign::UpperLeft, probe})
        .size;
}

void Text::populate(UiBatch& batch, const RectTransform& rect) {
    const TextLayoutResult& laid = layoutFor(rect.rect());
    const Color base = finalColor();
    const float pixelScale = rect.pixelScale();
    const glm::mat3& m = rect.toScreen();
    const Vec2 axisX(m[0]), axisY(m[1]), origin(m[2]);
    QuadStyle style;
    style.mode = kModeGlyphs;
    for (const PlacedGlyph& g : laid.glyphs) {
        if (g.codepoint == U' ') continue;
        Font& face = g.bold ? boldFace() : regularFace();
        // A 24 unit glyph at scale 2 is fetched at 48 pixels and drawn at 0.5 units per pixel; at
        // scale 10 it is fetched at 200, not 240, and stretched to the same 24 units.
        const int px = std::clamp(int(std::lround(g.size * pixelScale)), kMinPixelSize, kMaxPixelSize);
        const GlyphImage& image = face.glyph(g.codepoint, px);
        if (image.size.x <= 0) continue;
        const float unitsPerPixel = g.size / float(px);
        const Vec2 lo = g.pen + image.offset * unitsPerPixel;
        const Vec2 hi = lo + image.size * unitsPerPixel;
        const Vec2 c[4] = {origin + axisX * lo.x + axisY * lo.y, origin + axisX * hi.x + axisY * lo.y,
                           origin + axisX * hi.x + axisY * hi.y, origin + axisX * lo.x + axisY * hi.y};
        // A tag replaces the colour but its alpha is multiplied, so fading the caption fades
        // tagged text too: 0.5 on 0.5 gives 0.25.
        Color col = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
        style.colorTop = style.colorBottom = col;
        style.uv = image.uv;
        batch.quad(c, style, &face.atlas());
    }
}

}  // namespace engine::ui
