#pragma once
// Places styled characters in a rectangle: line breaks at spaces (or inside a word too long for
// the line), explicit newlines, alignment, and the smaller raised size of superscripts.
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

class Font;

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct PlacedGlyph {
    char32_t codepoint;
    Vec2 pen;    // on the baseline, in the rectangle's units
    float size;  // em size in the rectangle's units
    bool bold;
    bool hasColor;
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{0};  // of the laid-out block
    int lines = 0;
};

struct TextLayoutParams {
    float fontSize = 24;
    float lineSpacing = 1;
    bool wrap = true;
    TextAlign align = TextAlign::UpperLeft;
    Rect rect;
};

namespace TextLayout {

inline constexpr float kSuperscriptScale = 0.6f;
inline constexpr float kSuperscriptRaise = 0.42f;  // of the font size

TextLayoutResult layout(const std::vector<StyledChar>& chars, Font& regular, Font& bold, const TextLayoutParams& p);

}  // namespace TextLayout

}  // namespace engine::ui
