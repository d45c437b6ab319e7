/*
 * Turns caption text into a list of characters that each carry their own style. parse decodes the
 * bytes to code points, then walks them while keeping a depth for bold, a depth for superscript
 * and a stack of colours. A tag that is understood and applies changes this state and vanishes;
 * everything else is emitted with the state at that point.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>

namespace engine::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr NamedColor kNamed[] = {
    {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
};

enum class TagKind { Bold, Superscript, Color };

struct Tag {
    TagKind kind;
    bool closing;
    Color color{};
};

// Takes the text between the angle brackets. Tag names ignore case, but the colour value is cut
// from the text before lowering, so "COLOR=red" is accepted while "color=Red" is not, as colour
// names are compared exactly.
std::optional<Tag> readTag(std::u32string_view body) {
    std::string ascii;
    for (char32_t c : body) {
        // Rejected before the cast to char, which could otherwise turn a wide character into a
        // letter that matches a tag.
        if (c > 127) return std::nullopt;
        ascii.push_back(char(c));
    }
    const bool closing = !ascii.empty() && ascii[0] == '/';
    std::string name = closing ? ascii.substr(1) : ascii;
    std::string lowered;
    for (char c : name) lowered.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (lowered == "b") return Tag{TagKind::Bold, closing};
    if (lowered == "sup") return Tag{TagKind::Superscript, closing};
    if (closing && lowered == "color") return Tag{TagKind::Color, true};
    if (!closing && lowered.rfind("color=", 0) == 0) {
        std::string value = name.substr(6);
        // The length test keeps a lone quote, which is both first and last character, from being
        // stripped as a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        Color c;
        if (RichText::parseColor(value, c)) return Tag{TagKind::Color, false, c};
    }
    return std::nullopt;
}

}  // namespace

// Writes to out only on success, so a caller's colour survives a text that does not parse.
bool RichText::parseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        // An even length lets the loop read digits in pairs without running off the end. With six
        // digits the alpha stays 1.
        if (hex.size() != 6 && hex.size() != 8) return false;
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const NamedColor& n : kNamed)
        if (n.name == text) {
            out = n.color;
            return true;
        }
    return false;
}

std::u32string RichText::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many bytes follow: 0xE2 shifted right by 4 is
        // 14, so two follow. A byte that cannot start a character gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3f);
        }
        // A broken sequence gives one replacement character and skips a single byte, so a valid
        // character starting right after it is still read.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::vector<StyledChar> RichText::parse(std::string_view text, bool markup) {
    const std::u32string chars = decodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(chars.size());
    int bold = 0, sup = 0;
    std::vector<Color> colors;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (markup && chars[i] == U'<') {
            const size_t end = chars.find(U'>', i + 1);
            if (end != std::u32string::npos) {
                // When the body is no tag, only the "<" is emitted and the scan goes on one
                // character later. In "1 < <b>2" the first "<" is shown and the bold tag still
                // works.
                if (auto tag = readTag(std::u32string_view(chars).substr(i + 1, end - i - 1))) {
                    bool applied = true;
                    switch (tag->kind) {
                        case TagKind::Bold:
                            // Depth is counted, so nested bold lasts until its outermost closing
                            // tag. A closing tag at depth zero is not applied, which keeps the
                            // count from going negative and leaves the tag visible.
                            applied = !tag->closing || bold > 0;
                            bold += tag->closing ? (applied ? -1 : 0) : 1;
                            break;
                        case TagKind::Superscript:
                            applied = !tag->closing || sup > 0;
                            sup += tag->closing ? (applied ? -1 : 0) : 1;
                            break;
                        case TagKind::Color:
                            if (!tag->closing) colors.push_back(tag->color);
                            else if (!colors.empty()) colors.pop_back();
                            else applied = false;
                            break;
                    }
                    if (applied) {
                        // Moves to the ">", and the loop's own increment steps past it.
                        i = end;
                        continue;
                    }
                }
            }
        }
        StyledChar c{chars[i], bold > 0, sup > 0, !colors.empty(), colors.empty() ? Color{} : colors.back()};
        out.push_back(c);
    }
    return out;
}

}  // namespace engine::ui
