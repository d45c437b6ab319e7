#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<QualityLevel>& QualitySettings::table() {
    static const std::vector<QualityLevel> levels = {
        {"Very Low", 1, 0, 512, 0, 1, 1, false, 1},     {"Low", 0, 0, 1024, 40, 1, 1, false, 1},
        {"Medium", 0, 0, 1024, 60, 1, 1, false, 1},     {"High", 0, 0, 2048, 80, 1, 1, false, 1},
        {"Very High", 0, 2, 2048, 120, 4, 1, false, 1}, {"Ultra", 0, 4, 4096, 150, 4, 1, false, 1, true},
    };
    return levels;
}

const std::vector<QualityLevel>& QualitySettings::softwareTable() {
    // Two processor cores draw the frame here: the scene's pixels and their instructions decide
    // the frame rate, so the lower levels draw fewer pixels, light them per vertex and leave the
    // shadow map out; multisampling would multiply the pixels and stays off.
    static const std::vector<QualityLevel> levels = {
        {"Very Low", 1, 0, 512, 0, 1, 0.5f, true},      {"Low", 1, 0, 512, 0, 1, 0.5f, true},
        {"Medium", 0, 0, 512, 0, 1, 0.6f, true},        {"High", 0, 0, 1024, 40, 1, 0.6f, true},
        {"Very High", 0, 0, 1024, 60, 1, 0.75f, false}, {"Ultra", 0, 0, 2048, 80, 1, 1, false, 0, true},
    };
    return levels;
}

QualitySettings::QualitySettings() { setLevel(3); }

void QualitySettings::setLevel(int level) {
    const auto& rows = software_ ? softwareTable() : table();
    level_ = std::clamp(pinned_ ? level_ : level, 0, int(rows.size()) - 1);
    current_ = rows[size_t(level_)];
}

void QualitySettings::pinLevel(int level) {
    pinned_ = false;
    setLevel(level);
    pinned_ = true;
}

void QualitySettings::setSoftwareRasteriser(bool on) {
    software_ = on;
    setLevel(level_);
}

void QualitySettings::setTextureMipLimit(int levels) { current_.textureMipLimit = std::clamp(levels, 0, 8); }

void QualitySettings::setAntiAliasing(int samples) {
    // Only the sample counts the hardware offers; anything else rounds down to one of them.
    current_.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::setShadowResolution(int texels) { current_.shadowResolution = std::clamp(texels, 64, 8192); }

void QualitySettings::setShadowTaps(int taps) { current_.shadowTaps = taps >= 4 ? 4 : 1; }

void QualitySettings::setRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
    renderScaleSet_ = true;
}

void QualitySettings::setShadowInterval(int frames) { current_.shadowInterval = std::clamp(frames, 1, 4); }

void QualitySettings::setShadowDistance(float metres) { current_.shadowDistance = std::max(metres, 0.0f); }

}  // namespace engine
