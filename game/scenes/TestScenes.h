#pragma once
// Scenes for looking at one part of the game on its own (`--scene-test NAME`): the renderer's
// showcase, riding a bicycle, the interface toolkit, a rider thrown off as a ragdoll.
#include <string>
#include <vector>

namespace game {

class SceneContext;

namespace TestScenes {

const std::vector<std::string>& names();
// The scene a player gets when starting the game without choosing one.
std::string playable();
// Builds the named scene into the active scene; returns an error text, empty on success.
std::string build(const std::string& name, const SceneContext& context);

}  // namespace TestScenes

}  // namespace game
