#pragma once
// Scenes for looking at one part of the game on its own (`--scene-test NAME`): the renderer's
// showcase, riding a bicycle, the interface toolkit.
#include <string>
#include <vector>

namespace app {

struct Options;

class TestScenes {
public:
    static const std::vector<std::string>& names();
    // The scene a player gets when starting the game without choosing one.
    static std::string playable();
    // Builds the named scene into the active scene; returns an error text, empty on success.
    static std::string build(const std::string& name, const Options& options);
};

}  // namespace app
