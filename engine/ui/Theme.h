#pragma once
// The look shared by every screen: colours, font sizes, corner radius, spacing, read from the
// theme file in content/. A file that is missing or malformed is reported (file, field, problem)
// and the built-in look is used instead.
#include <string>

#include "engine/core/Math.h"

namespace engine::ui {

struct ThemeColors {
    Color background{0.071f, 0.090f, 0.133f, 1};
    Color panel{0.118f, 0.153f, 0.220f, 0.96f};
    Color panelLight{0.176f, 0.220f, 0.306f, 1};
    Color primary{1.0f, 0.541f, 0.122f, 1};
    Color primaryDark{0.902f, 0.373f, 0.055f, 1};
    Color accent{0.180f, 0.769f, 1.0f, 1};
    Color text{1, 1, 1, 1};
    Color textDim{0.663f, 0.706f, 0.784f, 1};
    Color success{0.239f, 0.863f, 0.518f, 1};
    Color danger{1.0f, 0.302f, 0.369f, 1};
    Color gold{1.0f, 0.773f, 0.192f, 1};
    Color gem{0.271f, 0.839f, 1.0f, 1};
    Color disabled{0.420f, 0.451f, 0.518f, 1};
    Color overlay{0, 0, 0, 0.69f};
};

struct ThemeFontSizes {
    float title = 64, heading = 40, body = 28, small = 22, button = 32;
};

class Theme {
public:
    ThemeColors colors;
    ThemeFontSizes fontSizes;
    float cornerRadius = 18;
    float buttonRadius = 22;
    float spacing = 16;
    float shadow = 14;

    // Reads a theme file; on any problem logs "Theme: FILE: FIELD: PROBLEM" and keeps the
    // built-in value of that field (the whole built-in look when the file cannot be read).
    static Theme load(const std::string& path, std::string* problems = nullptr);
    // Reads the same from text; `problems` gets one line per problem found.
    static Theme parse(const std::string& text, const std::string& source, std::string* problems = nullptr);

    static const Theme& current();
    static void setCurrent(const Theme& theme);
};

}  // namespace engine::ui
