/*
 * Hides the listed pictures, then shows a random one; an empty list returns early and leaves
 * `shown` at -1.
 */
#include "game/frontend/SplashScreenLoader.h"

#include "engine/core/Random.h"

namespace game {

void SplashScreenLoader::awake() {
    for (auto& picture : LoadingBGs)
        if (picture) picture->setActive(false);
    if (LoadingBGs.empty()) return;
    shown = engine::Random::Range(0, int(LoadingBGs.size()));
    if (auto& picture = LoadingBGs[size_t(shown)]) picture->setActive(true);
}

}  // namespace game
