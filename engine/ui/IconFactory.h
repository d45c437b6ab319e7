#pragma once
// The game's icons, drawn by code into one sheet (anti-aliased shapes, 128 pixels each). White
// icons take the image colour as their tint; the coin, gem, star, nitro and flag have their own.
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class Icon {
    Coin,
    Gem,
    Star,
    Lock,
    Play,
    Pause,
    Home,
    Restart,
    Settings,
    Camera,
    Nitro,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Flag,
    Close,
    Count
};

namespace IconFactory {

inline constexpr int kCellSize = 128;
Sprite sprite(Icon icon);
const std::shared_ptr<Texture>& sheet();

}  // namespace IconFactory

}  // namespace engine::ui
