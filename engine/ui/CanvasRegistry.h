#pragma once
// The canvases that are enabled on active objects, in the order they were enabled. Canvases keep
// it up to date themselves, so the interface finds its roots without searching every object.
#include <vector>

namespace engine::ui {

class Canvas;

class CanvasRegistry {
public:
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
