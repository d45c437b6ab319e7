#pragma once
// The loading screen every scene that changes scene carries: an environment picture (one of the
// first three, chosen by the panel), the game's name, a hint, the count and its bar. It is built
// hidden; the loader shows it when loading starts.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class LoadScene;

namespace LoadingScreen {

inline constexpr int kSortOrder = 50;  // over the scene's own screens, under the adverts

// The screen ("LoadingScreen", its panel "LoadingPanel", the count "PercentText") in the scene
// being built, and a loader on `host` that shows it.
LoadScene& Build(engine::GameObject& host, int sceneToLoad);

// The hint shown under the count, which changes with the picture.
const std::string& HintFor(int picture);

}  // namespace LoadingScreen

}  // namespace game
