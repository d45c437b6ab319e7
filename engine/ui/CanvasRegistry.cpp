/*
 * Holds each canvas once: adding a listed one keeps its place, and removing an unlisted one does
 * nothing.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

namespace engine::ui {

void CanvasRegistry::add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasRegistry::remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

}  // namespace engine::ui
