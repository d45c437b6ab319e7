#pragma once
// The home panel of the menu: a summary of one environment (name, picture, description and
// progress), the race and training entries, the training pop-up and quitting. The environment
// panels hand the environment they show to it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class MenuPanelController : public engine::Component {
public:
    static inline engine::Ref<MenuPanelController> Agent;
    static constexpr const char* kFirstTimeOpen = "FirstTimeOpen";
    static constexpr int kRaceScene = 2;
    static constexpr int kTrainingScene = 6;

    engine::Ref<engine::ui::Text> mapHeader;
    engine::Ref<engine::ui::Text> mapInfoText;
    engine::Ref<engine::ui::Image> mapBG;
    std::vector<engine::ui::Sprite> mapBGSprite;
    engine::Ref<engine::ui::Image> mapProgress;
    engine::Ref<engine::ui::Text> mapProgressPercent;
    engine::Ref<engine::GameObject> TrainingPopup;

    std::array<std::string, 3> infoText;
    int totalMapsUnlocked = 1;
    int currentMapIndex = 0;

    void awake() override;
    void start() override;

    void DisplayMap();
    void NextMap();
    void OnPlaySolo();
    void LoadScenAfterAD() { OnPlaySolo(); }
    void PlayGameAD();
    void LoadMenu();
    void MenuLoadingCallback() { OnPlaySolo(); }
    void OnGoTrainingGrounds();
    void TrainingTime(int index);
    void Training5Min();
    void OnGameExit();

    // "0%", "12.5%" ... for a fill amount of 0..1.
    static std::string ProgressText(float fill);

private:
    engine::Routine FirstOpen();
    void LoadThroughLoader(int scene);
};

}  // namespace game
