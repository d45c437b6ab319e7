#pragma once
// The garage: the bicycles by type (four types, paged with swipes, the arrow keys or the header's
// arrows, wrapping round), a tile per bicycle, and the stat panel of the one on show with its name,
// description, price and three rating bars, and the button that buys or equips it. A locked
// bicycle can also be unlocked by watching adverts ("2/3" on the advert button) or tried after one
// advert. The bicycle on show stands on the menu's stand and is the one the next ride spawns.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/frontend/SwipeReader.h"

namespace engine::ui {
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

// A bicycle's price: in gems when `isGems`, else in coins.
struct BuyData {
    bool isGems = false;
    int prizeAmount = 0;
};

class GaragePanelController : public engine::Component {
public:
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;
    static constexpr int kTypes = 4;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;

    std::vector<BuyData> bicycleBuyData;
    engine::ui::Sprite coin, Gem;

    std::vector<engine::Ref<engine::GameObject>> BicycleTypePanel;
    engine::Ref<engine::ui::ScrollRect> SR;
    std::vector<engine::Ref<engine::GameObject>> BicycleIndicatorPanel;
    std::vector<engine::Ref<engine::ui::Image>> indicators;
    std::vector<std::string> BicycleHeaderText;
    engine::Ref<engine::ui::Text> BicycleHeaderPanel;

    std::vector<engine::Ref<engine::GameObject>> BicycleItems;
    std::vector<engine::Ref<engine::ui::Image>> ItemImage;
    std::vector<engine::ui::Sprite> BikeImageList;
    std::vector<std::string> bicyclesNamesList;
    std::vector<engine::Ref<engine::ui::Text>> BicycleGemText;
    std::vector<engine::Ref<engine::GameObject>> coinUI, equipText, equipedText, glow;
    std::vector<engine::Ref<engine::GameObject>> BicycleFBX;
    std::vector<int> BikeSpeedvalue, BikeGripValue, BikeJumpValue;
    std::vector<std::string> BikeDiscription;

    engine::Ref<engine::ui::Text> bicycleName, BikeDis;
    engine::Ref<engine::ui::Image> BikeStatImage;
    engine::Ref<engine::ui::Text> bikeStatCurrencyText;
    engine::Ref<engine::ui::Image> currencyIconImage;
    engine::Ref<engine::ui::Image> BikeSpeedslider, BikeGripSlider, BikeJumpSlider;
    engine::Ref<engine::ui::Text> Bikespeedtext, BikeGripText, BikeJumpText;
    engine::Ref<engine::GameObject> coinUIObj, equipTextObj, equipedTextObj, WatchAdsButton;
    engine::Ref<engine::ui::Text> watchAdCountText;
    // Shown beside the advert button while the bicycle on show is locked.
    engine::Ref<engine::GameObject> TryButton;

    engine::Ref<engine::GameObject> NotEnoughGemsPopup, NotEnoughCoinsPopup;

    int currentBicycleTypeIndex = 0;
    int currentlySelectedIndex = 0;
    // The touch's start (`startPos`, `startTime`) and `debugWithArrowKeys` live in the reader.
    SwipeReader swipe;

    GaragePanelController();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void DisplayBicycleType(int index);
    void NextBicycleType();
    void PreviousBicycleType();
    void OnBicycleTap(int BicycleIndex);
    void BikeSelected(int BicycleIndex, bool isStatButton);
    void OnBicycleStatButton();
    void UnlockBikeWithAD();
    void CallbackExample();
    void OntryBike();
    void TryingBike();
    void TryBike() {}
    void OnCheckBicycleUnlockStatus();
    void UpdateStatButtonUI(bool iseuipped, bool isBought);
    void UpdateItemButtonUI(int index, bool iseuipped, bool isBought);
    void OnAdGems();
    void OnAdCoins();

    // The menu's start: the equipped bicycle goes on show (and on the stand).
    void ShowEquipped();

    static constexpr const char* kAdvertItem = "Bmx";
    static bool Owned(int bicycle);
    int count() const { return int(BicycleItems.size()); }

private:
    void ReadSwipes();
    void Own(int bicycle);
    void ShowAdvertCount(int watched, int required);
};

}  // namespace game
