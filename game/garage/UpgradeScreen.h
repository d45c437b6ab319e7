#pragma once
// The look of the upgrade panel: a card of three rows (speed, jump, coin value), each with its
// icon, its boost label, a bar of pips for the levels and its button, and the not-enough-coins
// pop-up. The panel's controller comes wired to them.
#include "engine/core/GameObject.h"

namespace engine::ui {
class Button;
class UiBuilder;
}  // namespace engine::ui

namespace game {

class UpgradePanel;
struct GarageContent;

namespace UpgradeScreen {

struct Built {
    engine::GameObject* panel = nullptr;  // hidden
    UpgradePanel* controller = nullptr;
    engine::GameObject* popup = nullptr;
    engine::ui::Button* back = nullptr;
};

Built Build(engine::ui::UiBuilder& ui, engine::Transform& canvas, const GarageContent& content);

}  // namespace UpgradeScreen

}  // namespace game
