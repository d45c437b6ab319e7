#pragma once
// The rider panel: the ten riders by type (three types, paged like the garage), a tile per rider,
// and the stat panel of the one on show with its name, price and three rating bars, and the button
// that buys or equips it; a locked rider can also be unlocked by watching adverts. The rider on
// show stands on the menu's stage; races dress the bicycle with the equipped one.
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

// A rider's price: in gems when `isGem`, else in coins.
struct PurchaseData {
    bool isGem = false;
    int amountPrize = 0;
};

class CharacterPanel : public engine::Component {
public:
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;
    static constexpr int kTypes = 3;
    static constexpr float kAdvertGems = 20;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;

    std::vector<PurchaseData> riderBuyData;
    engine::ui::Sprite coin, gem;

    std::vector<engine::Ref<engine::GameObject>> CharacterTypePanel;
    engine::Ref<engine::ui::ScrollRect> SR;
    std::vector<engine::Ref<engine::GameObject>> indicators;
    std::vector<std::string> CharacterHeaderNames;
    engine::Ref<engine::ui::Text> CharacterHeaderPanel;

    std::vector<engine::Ref<engine::GameObject>> CharacterItems;
    std::vector<engine::Ref<engine::ui::Image>> ItemImage;
    std::vector<engine::ui::Sprite> CharacterImageList;
    std::vector<std::string> CharactersNamesList;
    std::vector<engine::Ref<engine::ui::Text>> CharacterGemText;
    std::vector<engine::Ref<engine::GameObject>> coinUI, equipText, equipedText, glow;
    std::vector<engine::ui::Sprite> riderStatSprites;
    std::vector<int> CharacterStaminaValue, CharacterPowerValue, CharacterSkillValue;
    std::vector<std::string> CharacterDescriptionText;

    engine::Ref<engine::ui::Text> CharacterName;
    engine::Ref<engine::ui::Image> CharacterStatImage;
    engine::Ref<engine::ui::Text> statCurrencyText;
    engine::Ref<engine::ui::Image> currencyIconImage;
    engine::Ref<engine::ui::Image> CharacterStaminaSlider, CharacterPowerSlider, CharacterSkillSlider;
    engine::Ref<engine::ui::Text> CharacterStaminaText, CharacterPowerText, CharacterSkillsText;
    engine::Ref<engine::GameObject> coinUIObj, equipTextObj, equipedTextObj, WatchAdsButton;
    engine::Ref<engine::ui::Text> watchAdCountText;
    engine::Ref<engine::ui::Text> CharacterDescription;

    engine::Ref<engine::GameObject> NotEnoughGemsPopup, NotEnoughCoinsPopup;

    int currentCharacterTypeIndex = 0;
    int currentlySelectedIndex = 0;
    SwipeReader swipe;

    CharacterPanel();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void DisplayCharacterType(int index);
    void NextCharacterType();
    void PreviousCharacterType();
    void OnCharacterTap(int CharacterIndex);
    void CharacterSelected(int CharacterIndex, bool isStatButton);
    void OnRiderStatButton();
    void UnlockBikeWithAD();
    void CallbackExample();
    void OnWatchAdRward();
    void UpdateStatButtonUI(bool iseuipped, bool isBought);
    void UpdateItemButtonUI(int index, bool iseuipped, bool isBought);

    static constexpr const char* kAdvertItem = "Character";
    static bool Owned(int rider);
    int count() const { return int(CharacterItems.size()); }

private:
    void RefreshTiles();
    void Own(int rider);
    void ShowAdvertCount(int watched, int required);
    static void StageSelected();
};

}  // namespace game
