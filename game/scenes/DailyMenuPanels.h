#pragma once
// Puts the daily bonus calendar, the daily missions and the mission pop-up on the main menu's home
// panel, each with the button that opens it.
namespace game::DailyMenuPanels {

// Registers them with the menu, once however often it is called.
void Register();

}  // namespace game::DailyMenuPanels
