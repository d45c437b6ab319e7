#pragma once
// The race's finish panel, over the whole screen: the heading with the map's picture, name and
// mission line, the place and the stars on the left, the four reward lines and the total on the
// right, the coin and gem balances at the top right (where the reward's coin icons fly), and the
// Home, Restart, Next mission and doubled-reward buttons along the bottom. It is built hidden;
// the race HUD shows it, in its winner's or loser's form.
namespace engine {
class Transform;
namespace ui {
class UiBuilder;
}
}  // namespace engine

namespace game {

class GameplayUIManager;

namespace RaceFinishPanel {

inline constexpr int kRewardIcons = 10;

void Build(engine::ui::UiBuilder& ui, GameplayUIManager& hud, engine::Transform& canvas);

}  // namespace RaceFinishPanel

}  // namespace game
