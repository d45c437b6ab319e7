/*
 * Sets the canvas match again in each late update, so a resized window is followed.
 */
#include "game/frontend/ScreenFit.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

float ScreenFit::MatchFor(int width, int height) {
    // 1280 x 720 meets the reference and gives 1 (height); 1024 x 768 is about 1.33 and gives 0
    // (width).
    return float(width) / float(height > 0 ? height : 1) >= kReferenceAspect ? 1.0f : 0.0f;
}

void ScreenFit::lateUpdate() {
    if (auto* canvas = getComponent<engine::ui::Canvas>())
        canvas->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height());
}

}  // namespace game
