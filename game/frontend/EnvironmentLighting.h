#pragma once
// The menu stage's light and air: the menu's own (flat white ambient, lilac fog) and each
// environment's ambient light and linear fog, shown while the player picks that environment.
namespace game::EnvironmentLighting {

// Flat white ambient light and fog (250, 232, 255) from 12.4 to 144.4 metres.
void ApplyMenu();
// The row of map `map` (0 forest, 1 snowy mountains, 2 desert); other values change nothing.
void ApplyMap(int map);

}  // namespace game::EnvironmentLighting
