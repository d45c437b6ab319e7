#pragma once
// The buttons of a game controller, by their place on a standard pad (SDL's controller layout:
// A at the bottom of the four face buttons).
#include <optional>
#include <string_view>

namespace engine {

enum class PadButton : unsigned char {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// "A", "Back", "LB", "RB", "L3", "R3", "DPadUp"...; parsing ignores case.
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonFromName(std::string_view name);

}  // namespace engine
