#pragma once
// The menu's upgrade panel: three rows (speed, jump, coin value), each with its level as a boost
// percentage and one button that raises it: free at level 0, for coins at a priced level, for a
// watched advert at a level priced 0 (or while the shared advert flag is set), and "MAXED" at the
// top of its price list.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
class HorizontalLayoutGroup;
}  // namespace engine::ui

namespace game {

class UpgradePanel : public engine::Component {
public:
    enum Row { Speed = 0, Jump = 1, Coin = 2 };
    static inline engine::Ref<UpgradePanel> Agent;

    std::array<engine::Ref<engine::ui::Image>, 3> UpgradeButtons;
    // The buttons' faces by level (entry 0 unused), and those of the advert and top-level states.
    std::vector<engine::Color> buttonsBackgrounds;
    engine::Color ADBackground{1, 1, 1, 1};
    engine::Color MaxBackground{1, 1, 1, 1};
    // Per row: [0] the button's caption, [1] the row's label.
    std::array<engine::Ref<engine::ui::Text>, 2> SpeedBoostText, JumpBoostText, CoinUpgradesText;
    std::vector<int> SpeedBoostPrice, JumpBoostPrice, CoinUpgradesPrice;
    int SpeedIndex = 0, JumpIndex = 0, CoinIndex = 0;
    // Per row. A coin icon's parent holds the price; the first upgrade icon's parent is the
    // free-upgrade marker.
    std::array<engine::Ref<engine::GameObject>, 3> CoinIcon, ADIcon, Upgradeicon1, Upgradeicon2;
    // Per row: the holder of the caption and icons, laid out in a row.
    std::array<engine::Ref<engine::ui::HorizontalLayoutGroup>, 3> captionHolders;
    engine::Ref<engine::GameObject> NoCoinsPopup;
    std::array<engine::Ref<engine::GameObject>, 3> Adloading;

    void start() override;

    void updatevalues();
    void SpeedUpgrades();
    void JumpUpgrades();
    void CoinUpgrades();
    void SpeedAD();
    void JumpAD();
    void CoinAD();
    static void SpeedUpgradeCallback();

    // The label of a row at `level`: the prefix, then the boost in percent.
    static std::string Label(int row, int level);

private:
    struct RowParts;
    RowParts Parts(int row);
    void Redraw(int row);
    void Buy(int row);
    void RaiseLevel(int row);
    void AskAdvert(int row);
};

}  // namespace game
