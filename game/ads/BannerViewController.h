#pragma once
// The banner strip. `ShowAd()` asks for it and `HideAd()` takes it away; it is on screen while
// asked for and loaded, and not while a full-screen advert is up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BannerViewController : public engine::Component {
public:
    static inline engine::Ref<BannerViewController> instance;

    void ShowAd() { wanted_ = true; }
    void HideAd() { wanted_ = false; }
    bool AdLoadedStatus() const { return loaded_; }
    bool isVisible() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override { loading_ = false; }

private:
    engine::Routine Load();

    bool wanted_ = false;
    bool loaded_ = false;
    bool loading_ = false;
};

}  // namespace game
