/*
 * Maps controller buttons to short names and back through one table indexed by PadButton, so the
 * table must keep the enum's order.
 */
#include "engine/input/PadButton.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

constexpr std::array<std::string_view, size_t(PadButton::Count)> kNames = {
    "None", "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "L3", "R3", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Equal lengths were checked first, so one index suits both texts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view padButtonName(PadButton button) {
    return button < PadButton::Count ? kNames[size_t(button)] : std::string_view("None");
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    // Starts at 0, so "none" parses to PadButton::None, while unknown text gives nullopt; "rb"
    // matches index 8, RightShoulder.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (sameText(kNames[i], name)) return PadButton(i);
    return std::nullopt;
}

}  // namespace engine
