#pragma once
// The race's booster panel, shown while the start counts down: the coin magnet and a full nitro
// meter, each for a rewarded advert (`GameManager::MagnetBoosterAdBtn`,
// `GameManager::NitroBoosterAdBtn`). Its buttons are clickable only while an advert is ready
// (they are the scene's `RewardedAdReferences`); a booster once taken shows as taken in place of
// its button, one of each a race. The panel hides while the how-to-ride panel or the retry pop-up
// is up and for good once the start presentation is over. Keys and a game controller reach its
// buttons through a focus navigator that lives only while the panel shows, so the riding keys
// are left alone during the race.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class GameManager;
class GameplayUIManager;

class BoosterPanel : public engine::Component {
public:
    static constexpr int kSortOrder = 6;  // over the race HUD, under the countdown and the adverts
    static constexpr const char* kReadyHint = "Watch an advert for a booster";
    static constexpr const char* kWaitingHint = "No advert is ready yet";

    engine::Ref<GameManager> GM;
    engine::Ref<GameplayUIManager> hud;
    // The panel's card; the magnet and nitro buttons are the race controller's `MagnetBoosterBtn`
    // and the HUD's `NitroBoosterBtn`.
    engine::Ref<engine::GameObject> boostersPanel;
    engine::Ref<engine::GameObject> magnetTaken, nitroTaken;
    engine::Ref<engine::ui::Text> hint;

    // The panel, its buttons bound and its `RewardedAdReferences` made, in the race scene.
    static BoosterPanel& Build(GameManager& race, GameplayUIManager& hud);

    void OnMagnetButton();
    void OnNitroButton();
    bool MagnetTaken() const;
    bool NitroTaken() const;
    bool Shown() const;

    void update() override;
    void onDestroy() override;

private:
    bool WantedNow() const;
    void Show(bool on);
    void ShowTaken(const engine::Ref<engine::ui::Button>& button, const engine::Ref<engine::GameObject>& mark,
                   bool taken);

    bool nitroAsked_ = false;
    bool over_ = false;
    engine::Ref<engine::GameObject> focus_;
};

}  // namespace game
