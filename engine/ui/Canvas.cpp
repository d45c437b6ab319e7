/*
 * Lists the canvas in the registry while it is enabled and works out its pixel scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine::ui {

Canvas::~Canvas() {
    // The registry keeps raw pointers, so a dying canvas must leave it, unless the engine has
    // already gone.
    if (!Engine::exists()) return;
    if (CanvasRegistry* r = Engine::current().findService<CanvasRegistry>()) r->remove(*this);
}

void Canvas::onEnable() { Engine::current().service<CanvasRegistry>().add(*this); }

void Canvas::onDisable() {
    if (CanvasRegistry* r = Engine::current().findService<CanvasRegistry>()) r->remove(*this);
}

float Canvas::scaleFactor(int widthPx, int heightPx) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float logW = std::log2(std::max(1, widthPx) / referenceResolution.x);
    const float logH = std::log2(std::max(1, heightPx) / referenceResolution.y);
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Twice the reference width and half its height give logs 1 and -1; an even blend is 0, so the
    // scale is 1.
    return std::exp2(logW + (logH - logW) * t);
}

}  // namespace engine::ui
