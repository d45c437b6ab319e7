#pragma once
// Tile pictures of the game's own models: a studio far below the menu's stage holds one copy of
// each model with a small camera of its own drawing into a texture. The cameras draw once, with
// the first frame the renderer draws, and then the studio switches its sets off: the pictures
// keep what was drawn and cost nothing after.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace game {

class PictureStudio : public engine::Component {
public:
    struct Shot {
        engine::Vec3 eye{0};     // camera, in the model's axes
        engine::Vec3 lookAt{0};  // what it looks at, in the model's axes
        float fieldOfView = 30;
        int width = 240, height = 160;  // pixels
        engine::Color background{0, 0, 0, 1};
    };
    // Builds a model with `build(index, parent)` for every index below `count`, each in a set of
    // its own, and returns their pictures by index.
    static std::vector<engine::ui::Sprite> Take(const std::string& name, int count, const Shot& shot,
                                                const std::function<void(int, engine::Transform&)>& build);

    void update() override;

private:
    uint64_t framesAtStart_ = 0;
    bool started_ = false;
};

}  // namespace game
