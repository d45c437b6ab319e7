#pragma once
// The finish panel's heading: the map's name in the map's colour over its picture, and the line
// "LEVEL n /Ground" naming the mission and the map's ground (Grass, Snow or Desert), set when the
// panel first shows.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class MissionFinishScript : public engine::Component {
public:
    engine::Ref<engine::ui::Image> MapBgImage;
    std::vector<engine::ui::Sprite> MapBgSprites;  // by map index
    engine::Ref<engine::ui::Image> CurrentMapImage;
    std::vector<engine::ui::Sprite> CurrentMapSprites;  // by map index
    engine::Ref<engine::ui::Text> CurrentLevel;
    engine::Ref<engine::ui::Text> CurrentMap;
    std::string temp;  // the map's ground word

    // The colour of a map's name and its ground word.
    static engine::Color MapColour(int map);
    static std::string GroundWord(int map);
    // "<b>LEVEL 3</b> /Snow" for mission index 2 on the snowy map.
    static std::string LevelLine(int missionIndex, const std::string& ground);

    void start() override;
};

}  // namespace game
