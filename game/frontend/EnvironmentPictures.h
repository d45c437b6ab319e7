#pragma once
// The pictures of the three environments that the menu shows: each environment's first mission
// seen from above, drawn by the game's own renderer off screen, one a frame while the first scene
// shows its splash picture, and kept for the run. Until one is drawn (or where nothing can be
// drawn off screen) the environment's painted picture stands in. The same component paints the loading screens'
// pictures first, since they are shown next.
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

class EnvironmentPictures : public engine::Component {
public:
    static constexpr int kWidth = 800, kHeight = 320;

    std::filesystem::path content;

    // The picture of map `map`: drawn when it has been, else painted.
    static engine::ui::Sprite For(int map);
    static bool Drawn(int map);
    // Draws the next picture not drawn yet; false when there is none left (or drawing failed).
    static bool DrawNext(const std::filesystem::path& content);

    void update() override;
};

}  // namespace game
