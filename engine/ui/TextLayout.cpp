/*
 * Turns styled characters into glyph positions in a rectangle whose y axis points up. layout first
 * measures every character, has breakLines split them by those advances, then walks the lines from
 * top to bottom, placing each on its own baseline. Both steps use the same advances, so a line's
 * measured width is the width it is drawn with.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

struct Line {
    size_t begin, end;  // characters [begin, end)
    float width;
};

float glyphSize(const StyledChar& c, float fontSize) {
    return c.superscript ? fontSize * TextLayout::kSuperscriptScale : fontSize;
}

std::vector<Line> breakLines(const std::vector<StyledChar>& chars, const std::vector<float>& advances, float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].codepoint;
        if (cp == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces do not cause a break and may hang over the edge. The test i > begin keeps at
        // least one character on a line, even one wider than the line. With advances of 10 and a
        // limit of 35, "ab cd" breaks at the c (30 + 10), giving two lines of width 20.
        if (maxWidth > 0 && cp != U' ' && width + advances[i] > maxWidth && i > begin) {
            if (lastSpace != SIZE_MAX) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0;
                // The part of the word already passed moves to the new line, so its width is
                // summed again.
                for (size_t k = begin; k < i; ++k) width += advances[k];
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (cp == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += advances[i];
    }
    // Runs for empty text as well, so there is at least one line; a trailing newline yields an
    // empty last one.
    lines.push_back({begin, chars.size(), width});
    return lines;
}

}  // namespace

TextLayoutResult TextLayout::layout(const std::vector<StyledChar>& chars, Font& regular, Font& bold,
                                    const TextLayoutParams& p) {
    std::vector<float> advances(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        Font& f = chars[i].bold ? bold : regular;
        advances[i] = chars[i].codepoint == U'\n' ? 0 : f.advance(chars[i].codepoint, glyphSize(chars[i], p.fontSize));
    }
    const std::vector<Line> lines = breakLines(chars, advances, p.wrap ? p.rect.width() : 0);

    const float lineHeight = regular.lineHeight(p.fontSize) * p.lineSpacing;
    const float blockHeight = lineHeight * float(lines.size());
    // Relies on the order of TextAlign, three columns by three rows: MiddleRight is 5, so column 2
    // and row 1.
    const int column = int(p.align) % 3, row = int(p.align) / 3;
    float top = p.rect.max.y;
    if (row == 1) top = p.rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = p.rect.min.y + blockHeight;

    TextLayoutResult out;
    out.glyphs.reserve(chars.size());
    out.lines = int(lines.size());
    float widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        widest = std::max(widest, line.width);
        float x = p.rect.min.x;
        if (column == 1) x = p.rect.center().x - line.width * 0.5f;
        if (column == 2) x = p.rect.max.x - line.width;
        const float baseline = top - regular.ascent(p.fontSize) - lineHeight * float(l);
        for (size_t i = line.begin; i < line.end; ++i) {
            const StyledChar& c = chars[i];
            const float size = glyphSize(c, p.fontSize);
            // At font size 20 a superscript is 12 high and raised by 8.4.
            const float y = baseline + (c.superscript ? p.fontSize * kSuperscriptRaise : 0);
            out.glyphs.push_back({c.codepoint, {x, y}, size, c.bold, c.hasColor, c.color});
            x += advances[i];
        }
    }
    out.size = {widest, blockHeight};
    return out;
}

}  // namespace engine::ui
