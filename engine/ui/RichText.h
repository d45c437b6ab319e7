#pragma once
// Rich text: "<b>bold</b>", "<sup>raised</sup>", "<color=#rrggbb>coloured</color>" (also #rrggbbaa
// and a few colour names), nested. A tag that is not one of these, or a closing tag with no
// opening one, is shown as written, so a stray "<" in a caption is harmless.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct StyledChar {
    char32_t codepoint;
    bool bold = false;
    bool superscript = false;
    bool hasColor = false;
    Color color{};
};

namespace RichText {

// Decodes UTF-8 and, when `markup` is true, the tags above.
std::vector<StyledChar> parse(std::string_view text, bool markup);
bool parseColor(std::string_view text, Color& out);
std::u32string decodeUtf8(std::string_view text);

}  // namespace RichText

}  // namespace engine::ui
