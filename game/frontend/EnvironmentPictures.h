#pragma once
// The pictures of the three environments that the menu shows: each environment's first mission
// seen from above, drawn by the game's own renderer off screen a slice a frame (`LevelPicture`)
// while the first scene shows its splash picture and counts into the menu, and kept for the run.
// Until one is drawn (or where nothing can be drawn off screen) the environment's painted picture
// stands in. The same component paints the loading screens' pictures first, since they are shown
// next.
#include <filesystem>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

class LevelPicture;

class EnvironmentPictures : public engine::Component {
public:
    // The size the pictures are drawn at for a screen `kFullHeightScreen` pixels high, where the
    // menu shows them about 800 pixels wide; smaller screens get smaller pictures, down to
    // `kSmallest` of it.
    static constexpr int kWidth = 800, kHeight = 320;
    static constexpr int kFullHeightScreen = 1080;
    static constexpr float kSmallest = 0.5f;
    struct PictureSize {
        int width, height;
    };
    static PictureSize SizeFor(int screenHeight);
    // The time a frame gives to the pictures.
    static constexpr double kSliceSeconds = 0.012;

    std::filesystem::path content;

    EnvironmentPictures();
    ~EnvironmentPictures() override;

    // The picture of map `map`: drawn when it has been, else painted.
    static engine::ui::Sprite For(int map);
    static bool Drawn(int map);
    // Works on the next picture not drawn yet for about `budgetSeconds`; false when there is none
    // left (or drawing failed).
    bool DrawSome(double budgetSeconds);
    // The first map whose picture is not drawn yet (`LevelScene::kMaps` when all are).
    static int NextToDraw();

    void update() override;

private:
    std::unique_ptr<LevelPicture> picture_;
    int pictureMap_ = -1;
};

}  // namespace game
