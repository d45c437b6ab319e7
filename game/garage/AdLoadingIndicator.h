#pragma once
// An indicator shown while a rewarded advert is on its way: it hides itself once an advert has
// closed since it was shown, or after a while when none came (none was ready).
#include "engine/core/Component.h"

namespace game {

class AdLoadingIndicator : public engine::Component {
public:
    float giveUpAfter = 2;  // seconds of real time

    void onEnable() override;
    void update() override;

private:
    double shownAt_ = 0;
};

}  // namespace game
