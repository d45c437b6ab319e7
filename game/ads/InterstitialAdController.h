#pragma once
// Interstitial adverts between screens. `ShowAd(onAdClosed)` always runs the callback: after the
// advert closes, or at once when none is shown (not ready, too soon after the last one, or shortly
// after a rewarded advert).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class InterstitialAdController : public engine::Component {
public:
    static inline engine::Ref<InterstitialAdController> instance;

    bool AdLoadedStatus() const { return loaded_; }
    void ShowAd(std::function<void()> onAdClosed);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine Load();
    engine::Routine Present(std::function<void()> onAdClosed);
    bool allowedNow() const;

    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
    std::function<void()> pendingClose_;
    double lastClosedAt_ = -1e9;
};

}  // namespace game
