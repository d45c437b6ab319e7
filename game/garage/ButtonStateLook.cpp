/*
 * Repaints the face after the frame's updates, so a state changed during them shows at once.
 */
#include "game/garage/ButtonStateLook.h"

#include "engine/ui/Image.h"

namespace game {

void ButtonStateLook::lateUpdate() {
    if (!face) return;
    for (const auto& [state, colour] : states)
        if (state && state->activeSelf()) {
            face->color = colour;
            // The bottom is a fifth darker with the same alpha: a red of 1 becomes 0.8. With no
            // active state the last colours stay.
            face->bottomColor = engine::Color{colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, colour.a};
            return;
        }
}

}  // namespace game
