/*
 * Sets up what a run draws on, listens to and plays through, in the order surface, quality, input,
 * interface, sound. A window is tried first unless the run is headless; without one, an off-screen
 * surface is made only if the options call for pictures. The two flags left by that step steer the
 * rest: windowed_ decides whether device input is wired, hasSurface_ whether the final screenshot
 * can be taken. open() therefore has to come before finish(), and both report failure as text,
 * with empty meaning success.
 */
#include "app/Presentation.h"

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/DisplaySettings.h"

namespace app {

// A script counts even when no screenshot option is given, because its own screenshot command
// fails without a surface.
bool Presentation::needsHeadlessSurface() const {
    return !options_.screenshot.empty() || !options_.script.empty() || !options_.sceneTest.empty() ||
           options_.benchmark;
}

std::string Presentation::openSurface() {
    auto& renderer = engine_.service<engine::Renderer>();
    if (!options_.headless) {
        // The command line's choices, else the player's stored ones.
        const bool vsync = !options_.noVsync && game::DisplaySettings::Vsync();
        // Vsync needs both sides to agree, so the option can only switch it off; full screen below
        // is an "or", so the option can only switch it on.
        const std::string error = renderer.openWindow("Bike Stunt", options_.width, options_.height, vsync);
        if (error.empty()) {
            windowed_ = hasSurface_ = true;
            engine::Window* window = renderer.window();
            if (options_.fullscreen || game::DisplaySettings::FullScreen()) window->setFullscreen(true);
            // Keeps what the window reports rather than the value requested, so pacing follows the
            // actual state.
            pacedByDisplay_ = window->vsync();
            engine::Debug::log("Window open: " + std::to_string(window->width()) + "x" +
                               std::to_string(window->height()) + (pacedByDisplay_ ? ", vsync on" : ", vsync off"));
            return "";
        }
        // Not an error yet: control falls through to the same off-screen path a headless run
        // takes.
        engine::Debug::log("No window (" + error + "): running headless");
    }
    // Success without a surface: hasSurface_ stays false and the run goes on undrawn.
    if (!needsHeadlessSurface()) return "";
    if (std::string error = renderer.openHeadless(options_.width, options_.height); !error.empty())
        return "cannot draw off-screen: " + error;
    hasSurface_ = true;
    // A benchmark measures drawing too, so its headless frames are all drawn.
    if (options_.benchmark) renderer.setRenderEveryFrame(true);
    return "";
}

bool Presentation::pacedByDisplay() const {
    // The settings may turn vsync on or off while the game runs.
    const engine::Window* window = windowed_ ? engine_.service<engine::Renderer>().window() : nullptr;
    // Without a window this is still the initial false, as only the window branch sets the field.
    return window ? window->vsync() : pacedByDisplay_;
}

void Presentation::openInput() {
    auto& input = engine_.service<engine::Input>();
    if (!windowed_) return;  // headless input is scripted only
    if (!input.enableSdl()) return;
    auto& renderer = engine_.service<engine::Renderer>();
    // The window is looked up on each event, not captured, so events arriving when there is none
    // are dropped.
    input.addRawEventListener([&renderer](const void* event) {
        if (engine::Window* window = renderer.window()) window->handleEvent(event);
    });
}

std::string Presentation::open() {
    if (std::string error = openSurface(); !error.empty()) return error;
    auto& renderer = engine_.service<engine::Renderer>();
    if (hasSurface_ && renderer.softwareRasteriser()) {
        // Every quality level keeps its frame rate on the processor's own rasteriser.
        renderer.quality().setSoftwareRasteriser(true);
        engine::Debug::log("Drawn by a software rasteriser: quality level " + renderer.quality().levelName() +
                           " as tuned for it");
    }
    // The command line's level holds for the run: the device check and the settings keep it.
    if (options_.quality) renderer.quality().pinLevel(*options_.quality);
    if (options_.renderScale) renderer.quality().setRenderScale(float(*options_.renderScale));
    renderer.setPassTiming(options_.benchmarkPasses);
    openInput();
    engine_.service<engine::ui::UiSystem>();
    // Passes the option, not windowed_: a run that merely failed to get a window still asks for
    // sound as a windowed one does.
    engine::AudioDevice::open(options_.headless, options_.mute);
    if (options_.headless) engine::Debug::log("Running headless: no window and no sound");
    return "";
}

std::string Presentation::finish() {
    if (options_.screenshot.empty()) return "";
    // open() fails if a screenshot is wanted and no surface can be made, so this catches a call
    // without a successful open().
    if (!hasSurface_) return "no surface to take a screenshot from";
    std::string error = engine_.service<engine::Renderer>().captureScreenshot(options_.screenshot);
    if (error.empty()) engine::Debug::log("Screenshot written to " + options_.screenshot);
    return error;
}

}  // namespace app
