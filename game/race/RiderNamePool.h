#pragma once
// The pools the race draws its computer riders' name tags from (riders' names and flags), and the
// riders' portraits on the progress bars. The flags are painted here, each a small picture of
// stripes, a cross, a diagonal band or a disc in a few strong colours, so that no two in one pool
// look alike; a portrait is a helmeted head on a disc in its rider's colour.
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace game::RiderNamePool {

inline constexpr int kFlagWidth = 48;
inline constexpr int kFlagHeight = 32;

// The riders' names, every one made up for the game.
std::vector<std::string> Names();
// `count` flags, each a different design and colouring.
std::vector<engine::ui::Sprite> Flags(int count);
inline constexpr int kPortraitSize = 64;
// One portrait per rider index 0..count-1.
std::vector<engine::ui::Sprite> Portraits(int count);
// A rider not yet known: a grey head on a grey disc.
engine::ui::Sprite Stranger();

}  // namespace game::RiderNamePool
