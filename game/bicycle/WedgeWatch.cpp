/*
 * The fixed step adds up pedalling time around an anchor position and sets a flag; the frame
 * update only carries that flag over to the notice.
 */
#include "game/bicycle/WedgeWatch.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"

namespace game {

void WedgeWatch::fixedUpdate() {
    const BicycleController* bike = getComponent<BicycleController>();
    if (!bike || !bike->isActiveAndEnabled()) return;
    const engine::Vec3 at = transform().position();
    if (!started_ || glm::length(at - anchor_) > kHeadway) {
        // Got somewhere, or was put back: the count starts again from here.
        started_ = true;
        anchor_ = at;
        pedalled_ = 0;
        wedged_ = false;
        return;
    }
    // Pausing neither adds nor resets: 2 s of pedalling, a rest and 1 s more still reach the 3 s,
    // as long as the bicycle stays near the anchor.
    if (bike->rawCustomAccelerationAxis > 0) pedalled_ += engine::Engine::current().time().fixedDeltaTime();
    if (pedalled_ >= kWedgeTime) wedged_ = true;
}

void WedgeWatch::update() {
    engine::ui::Text* text = notice.get();
    if (!text) return;
    if (wedged_ && text->text() != kMessage) text->setText(kMessage);
    if (text->gameObject().activeSelf() != wedged_) text->gameObject().setActive(wedged_);
}

}  // namespace game
