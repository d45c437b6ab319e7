#pragma once
// The menu's tab bar: it opens the home, map, bicycles and riders tabs, poses the 3D stage and
// sets its light for each, leads Start and Multiplayer to the environment panel they need, asks
// before quitting and grants the coin and gem rewards of its advert buttons.
//
// Panels are found by slot in `UIPanels` (0 home, 1 missions, 2 garage, 3 riders, 5 environment
// only); a screen that adds a panel puts it in a free slot and opens it with `OpenPanel`, which
// resets the others and the stage as a tab does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class TopPanel : public engine::Component {
public:
    enum Slot { Home = 0, Missions = 1, Garage = 2, Riders = 3, EnvironmentOnly = 5 };
    static constexpr float kCoinsPerAdvert = 1000;
    static constexpr float kGemsPerAdvert = 20;

    std::vector<engine::Ref<engine::ui::Image>> TopBarButtonImages;
    std::vector<engine::Ref<engine::ui::Text>> TopBarButtonTexts;
    engine::Color SelectedBG{1, 1, 1, 1};  // the tab's face when chosen
    engine::Color NormalBG{1, 1, 1, 0};

    std::vector<engine::Ref<engine::GameObject>> UIPanels;
    engine::Ref<engine::GameObject> ExitPopUp;
    std::vector<engine::Ref<engine::GameObject>> AdLoading;

    engine::Ref<engine::GameObject> Bikpos;
    engine::Ref<engine::GameObject> CharacterPos;
    engine::Ref<engine::GameObject> BackGround;
    engine::Ref<engine::GameObject> MapBG;
    std::vector<engine::Ref<engine::GameObject>> PlayerShadows;
    engine::Ref<engine::GameObject> DirectionalLight;

    engine::Ref<engine::ui::Text> StarsText;
    bool isMultiplayer = false;

    void start() override;
    void update() override;

    void OnClickHomeBtn();
    void OnClickMapBtn();
    void OnClickBicycleBtn();
    void OnClickCharacterBtn();
    void OnClickStartBtn();
    void OnClickMultiplayerBtn();
    void OnClickBackBtn();
    void AdforCoins();
    void AdforGems();
    void CoinsAddCallback();
    void GemsAddCallback();
    void DisableAdLoading();

    // Resets and shows panel `slot` alone, the stage as on the home tab's reset (for panels
    // that other screens add).
    void OpenPanel(int slot);
    // Which panel is showing; -1 when none is.
    int OpenSlot() const;
    // The phone layout of the stage (wide screens); the tablet layout otherwise.
    static bool PhoneLayout();
    // How far right of their wide-screen places the stands are posed (metres): the stage camera
    // follows, so the tablet layout frames the bicycle as the phone layout does.
    float StageShift() const { return stageShift_; }
    // The backdrop's scale for a screen of width ÷ height `ratio`.
    static float BackgroundScale(float ratio);

private:
    void ResetPanels();
    void SelectTab(int tab);
    void ShowPanel(int slot);
    void Pose(engine::GameObject* stand, const engine::Vec3& position, const engine::Vec3& euler);
    void ShowShadows(bool on);
    void FitBackground();
    void ShowAdLoading(bool loading);

    float fittedRatio_ = 0;
    float stageShift_ = 0;
};

}  // namespace game
