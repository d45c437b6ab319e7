#pragma once
// The pieces of one daily-mission slot that the panel fills in.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

struct MissionUIData {
    engine::Ref<engine::ui::Text> missionInfoText, progressText, rewardCoinCountText;
    engine::Ref<engine::ui::Image> progressFillImage, missionTypeFillImage;
    engine::Ref<engine::ui::Image> bgImage, missionTypeBGImage, missionTypeImage;
    engine::Ref<engine::GameObject> completedObj;
    engine::Ref<engine::GameObject> SkipADBtn;
    engine::Ref<engine::ui::Button> claimBtn;
    int MissionIndex = 0;  // the pool mission shown in the slot
};

}  // namespace game
