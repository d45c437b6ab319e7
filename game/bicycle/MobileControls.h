#pragma once
// The on-screen buttons a bicycle reads, bound from the current heads-up display.
#include "engine/core/Ref.h"

namespace game {

class MobileButtonHandler;

struct MobileControls {
    engine::Ref<MobileButtonHandler> forward;
    engine::Ref<MobileButtonHandler> backward;
    engine::Ref<MobileButtonHandler> right;
    engine::Ref<MobileButtonHandler> left;
    engine::Ref<MobileButtonHandler> sprint;
    engine::Ref<MobileButtonHandler> bHop;
    int prevBHopInput = 0;  // the bunny-hop button's state last frame
    engine::Ref<MobileButtonHandler> wheelie;
};

}  // namespace game
