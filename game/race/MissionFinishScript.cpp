/*
 * When the component starts it reads the current map and mission from GameData and fills in
 * whichever images and texts are assigned. An index without a name or picture leaves that element
 * as it was, yet still takes the last map's colour and ground word.
 */
#include "game/race/MissionFinishScript.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// The negative test comes before the cast, which would turn -1 into a huge number.
void ShowSprite(const engine::Ref<engine::ui::Image>& image, const std::vector<engine::ui::Sprite>& sprites, int map) {
    if (image && map >= 0 && size_t(map) < sprites.size()) image->sprite = sprites[size_t(map)];
}

}  // namespace

// Channels are written as 0 to 255 values and scaled to 0 to 1. Map 2 and unknown indices share
// the default.
engine::Color MissionFinishScript::MapColour(int map) {
    switch (map) {
        case 0: return {156 / 255.0f, 87 / 255.0f, 42 / 255.0f, 1};
        case 1: return {97 / 255.0f, 190 / 255.0f, 231 / 255.0f, 1};
        default: return {251 / 255.0f, 145 / 255.0f, 62 / 255.0f, 1};
    }
}

std::string MissionFinishScript::GroundWord(int map) {
    switch (map) {
        case 0: return "Grass";
        case 1: return "Snow";
        default: return "Desert";
    }
}

std::string MissionFinishScript::LevelLine(int missionIndex, const std::string& ground) {
    return "<b>LEVEL " + std::to_string(missionIndex + 1) + "</b> /" + ground;
}

void MissionFinishScript::start() {
    const int map = GameData::GetCurrentMapIndex();
    if (CurrentMap && map >= 0 && size_t(map) < GameData::mapNames.size())
        CurrentMap->setText(GameData::mapNames[size_t(map)]);
    ShowSprite(MapBgImage, MapBgSprites, map);
    ShowSprite(CurrentMapImage, CurrentMapSprites, map);
    if (CurrentMap) CurrentMap->color = MapColour(map);
    temp = GroundWord(map);
    if (CurrentLevel) CurrentLevel->setText(LevelLine(GameData::GetCurrentMissionIndex(), temp));
}

}  // namespace game
