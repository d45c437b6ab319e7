/*
 * Each time the panel is enabled it starts the count over behind a random background, and each
 * update adds game time until `Done` turns true, the signal `LoadScene` waits for.
 */
#include "game/frontend/LoadingPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingPanel::onEnable() {
    // Always one of the first three, however many pictures the screen holds.
    const int pick = engine::Random::Range(0, 3);
    loading_time = 0;
    for (auto& picture : BG)
        if (picture && picture->activeSelf()) picture->setActive(false);
    // With fewer than three pictures, or an empty slot, the panel can show no background at all.
    if (pick < int(BG.size()) && BG[size_t(pick)]) BG[size_t(pick)]->setActive(true);
    if (PercentText) PercentText->setText("0%");
    if (progressBar) progressBar->setFillAmount(0);
}

void LoadingPanel::update() {
    if (Done()) return;
    loading_time += engine::Engine::current().time().deltaTime() * kPointsPerSecond;
    if (PercentText) PercentText->setText(std::to_string(int(loading_time)) + "%");
    if (progressBar) progressBar->setFillAmount(std::min(loading_time / kDone, 1.0f));
}

}  // namespace game
