/*
 * Writes ambient light and fog straight into the renderer's shared settings, so the last call
 * decides the look. Nothing is saved or restored: to go back to the menu's look, ApplyMenu has to
 * be called again.
 */
#include "game/frontend/EnvironmentLighting.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace game::EnvironmentLighting {

namespace {

using engine::RenderSettings;

RenderSettings& Settings() { return engine::Engine::current().service<engine::Renderer>().settings(); }

// Switches fog on as well as setting it, so a caller need not do so first; the colour parts are
// given as 0 to 255.
void Fog(RenderSettings& s, int r, int g, int b, float start, float end) {
    s.fog = true;
    s.fogColor = RenderSettings::rgb255(r, g, b);
    s.fogStartDistance = start;
    s.fogEndDistance = end;
}

}  // namespace

void ApplyMenu() {
    RenderSettings& s = Settings();
    s.ambientMode = engine::AmbientMode::Flat;
    s.ambientLight = engine::Color{1, 1, 1, 1};
    Fog(s, 250, 232, 255, 12.4f, 144.4f);
}

void ApplyMap(int map) {
    RenderSettings& s = Settings();
    // A case sets the mode together with the colours that mode uses: one for Flat, three for
    // Trilight. Colours left from the other mode therefore don't matter, and maps can be applied
    // in any order.
    switch (map) {
        case 0:
            s.ambientMode = engine::AmbientMode::Flat;
            s.ambientLight = RenderSettings::rgb255(254, 255, 210);
            Fog(s, 197, 217, 229, 2.1f, 58.3f);
            break;
        case 1:
            s.ambientMode = engine::AmbientMode::Trilight;
            s.ambientSkyColor = RenderSettings::rgb255(225, 255, 255);
            s.ambientEquatorColor = RenderSettings::rgb255(255, 255, 255);
            s.ambientGroundColor = RenderSettings::rgb255(208, 221, 255);
            // The same fog as the menu's, so coming here from the menu changes just the ambient
            // light.
            Fog(s, 250, 232, 255, 12.4f, 144.4f);
            break;
        case 2:
            s.ambientMode = engine::AmbientMode::Trilight;
            s.ambientSkyColor = RenderSettings::rgb255(192, 162, 97);
            s.ambientEquatorColor = RenderSettings::rgb255(202, 194, 190);
            s.ambientGroundColor = RenderSettings::rgb255(255, 29, 0);
            Fog(s, 209, 189, 180, 9, 125.65f);
            break;
        default: break;
    }
}

}  // namespace game::EnvironmentLighting
