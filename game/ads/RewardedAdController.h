#pragma once
// Rewarded adverts. `ShowAd(onAdClosed)` shows one when it is ready and runs `onAdClosed` when it
// closes (the caller grants its reward there); when none is ready nothing is shown and the
// callback never runs. The live `RewardedAdReferences` is told the loaded status whenever it changes.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class RewardedAdController : public engine::Component {
public:
    static inline engine::Ref<RewardedAdController> instance;
    // Also told the loaded status whenever it changes.
    static inline std::function<void(bool)> loadedStatusChanged;

    bool AdLoadedStatus() const { return loaded_; }
    void ShowAd(std::function<void()> onAdClosed);
    // Real time at which the last rewarded advert closed (negative when none has).
    static double lastClosedAt() { return lastClosedAt_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine Load();
    engine::Routine Present(std::function<void()> onAdClosed);
    void setLoaded(bool loaded);

    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
    static inline double lastClosedAt_ = -1e9;
};

}  // namespace game
