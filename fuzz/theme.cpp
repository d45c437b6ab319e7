// Feeds arbitrary text to the theme reader, which keeps the built-in value of every field it cannot use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/Theme.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problems;
    const engine::ui::Theme theme = engine::ui::Theme::parse(text, "theme.json", &problems);
    // Whatever the file says, the sizes the screens lay out with are numbers.
    const float sizes[] = {theme.cornerRadius,   theme.buttonRadius,    theme.spacing,
                           theme.shadow,         theme.fontSizes.title, theme.fontSizes.heading,
                           theme.fontSizes.body, theme.fontSizes.small, theme.fontSizes.button};
    for (float s : sizes)
        if (!std::isfinite(s)) __builtin_trap();
    engine::Debug::clear();
    return 0;
}
