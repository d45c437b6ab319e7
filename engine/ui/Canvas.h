#pragma once
// The root of a screen of widgets. Its rectangle covers the drawing surface, and it scales canvas
// units to pixels so that a layout made for the reference resolution fits any window: the scale
// follows the width, the height, or a blend of both (in log space) as `matchWidthOrHeight` says.
// While enabled on an active object it is listed in the engine's CanvasRegistry.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortOrder = 0;                // higher draws on top

    float scaleFactor(int widthPx, int heightPx) const;

    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
