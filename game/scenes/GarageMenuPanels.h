#pragma once
// Puts the garage, the rider panel and the upgrade panel in the main menu's free slots (bicycles,
// riders and upgrades), with the tiles' pictures, the stage's models and the pop-ups they use.
namespace game::GarageMenuPanels {

// Registers them with the menu, once however often it is called.
void Register();

}  // namespace game::GarageMenuPanels
