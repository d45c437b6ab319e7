/*
 * Reads and writes the display choices, each setter storing its value and passing it on to the
 * window, the renderer or the frame-rate target. Getters for full screen and active vsync ask the
 * window first and fall back to the stored value when there is none. ApplyStored brings the frame
 * limit and the render scale back from the save.
 */
#include "game/settings/DisplaySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FrameRateTarget.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace game {

namespace {

constexpr int kMaxLimit = 1000;

engine::Renderer& Renderer() { return engine::Engine::current().service<engine::Renderer>(); }

}  // namespace

const std::vector<std::optional<int>>& DisplaySettings::FrameLimits() {
    static const std::vector<std::optional<int>> limits = {std::nullopt, 30, 60, 120, 144, 0};
    return limits;
}

bool DisplaySettings::FullScreen() {
    if (engine::Window* window = Renderer().window()) return window->fullscreen();
    return engine::Prefs::GetInt(kFullScreenKey, 0) == 1;
}

void DisplaySettings::SetFullScreen(bool on) {
    engine::Prefs::SetInt(kFullScreenKey, on ? 1 : 0);
    if (engine::Window* window = Renderer().window()) window->setFullscreen(on);
}

float DisplaySettings::RenderScale() { return Renderer().quality().renderScale(); }

void DisplaySettings::SetRenderScale(float scale) {
    Renderer().quality().setRenderScale(scale);
    // Stores the scale read back from the renderer rather than the argument, so the save holds the
    // value actually in effect.
    engine::Prefs::SetFloat(kRenderScaleKey, Renderer().quality().renderScale());
}

bool DisplaySettings::Vsync() { return engine::Prefs::GetInt(kVsyncKey, 1) == 1; }

bool DisplaySettings::VsyncActive() {
    if (engine::Window* window = Renderer().window()) return window->vsync();
    return Vsync();
}

void DisplaySettings::SetVsync(bool on) {
    engine::Prefs::SetInt(kVsyncKey, on ? 1 : 0);
    if (engine::Window* window = Renderer().window()) window->setVsync(on);
    engine::FrameRateTarget::touch();
}

std::optional<int> DisplaySettings::FrameLimit() {
    if (!engine::PreferencesStore::isOpen()) return std::nullopt;
    // The type check tells a missing limit from a stored 0: the first gives nullopt (the display's
    // refresh), the second means no limit.
    if (engine::PreferencesStore::current().typeOf(kFrameLimitKey) != engine::PreferencesStore::Type::Int)
        return std::nullopt;
    // Clamped on reading too, since the save may hold anything: 5000 becomes 1000 and -5 becomes
    // 0.
    return std::clamp(engine::Prefs::GetInt(kFrameLimitKey, 0), 0, kMaxLimit);
}

void DisplaySettings::SetFrameLimit(std::optional<int> framesPerSecond) {
    if (framesPerSecond) engine::Prefs::SetInt(kFrameLimitKey, std::clamp(*framesPerSecond, 0, kMaxLimit));
    else engine::Prefs::DeleteKey(kFrameLimitKey);
    // Reads the limit back from the store, so the target gets the clamped number, or nullopt after
    // the key is deleted.
    engine::FrameRateTarget::setTarget(FrameLimit());
}

bool DisplaySettings::ShowFps() { return engine::Prefs::GetInt(kShowFpsKey, 0) == 1; }
void DisplaySettings::SetShowFps(bool on) { engine::Prefs::SetInt(kShowFpsKey, on ? 1 : 0); }

void DisplaySettings::ApplyStored() {
    engine::FrameRateTarget::adopt(FrameLimit());
    // A scale other than 1 was already set for this run, and the stored one must not replace it.
    if (engine::Prefs::HasKey(kRenderScaleKey) && Renderer().quality().renderScale() == 1.0f) {
        const float scale = engine::Prefs::GetFloat(kRenderScaleKey, 1);
        // A NaN or infinite value in the save is ignored.
        if (std::isfinite(scale)) Renderer().quality().setRenderScale(scale);
    }
}

}  // namespace game
