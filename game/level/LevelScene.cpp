/*
 * Turns the mission files of one map into a live environment and can draw a still picture of it.
 * BuildEnvironment reads the missions first and creates scene objects after that, so a bad file or
 * index comes back as an error text with no environment objects made. Waking the MapLevels holder
 * then makes the chosen mission generate its track, and the start marks are copied out of it. The
 * picture functions share Photograph, which runs that same build in its own engine and differs
 * between callers in how the camera is framed.
 */
#include "game/level/LevelScene.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/content/ContentFolder.h"
#include "game/level/CurvedWorld.h"
#include "game/level/DriftingAir.h"
#include "game/level/EnvironmentStyle.h"
#include "game/level/LevelReader.h"
#include "game/level/MapLevels.h"
#include "game/level/MissionLevel.h"
#include "game/level/PreparedLevel.h"
#include "game/level/TrackPath.h"

namespace game {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

// Clamps rather than fails, so map 7 yields "desert" and -1 yields "forest"; callers that must
// refuse a bad map have to check the range themselves, as BuildEnvironment does.
const char* LevelScene::MapStem(int map) {
    static const char* const stems[] = {"forest", "snow", "desert"};
    return stems[std::clamp(map, 0, kMaps - 1)];
}

fs::path LevelScene::LevelFile(const fs::path& content, int map, int mission) {
    return content / "levels" / (std::string(MapStem(map)) + "_" + std::to_string(mission) + ".json");
}

std::optional<fs::path> LevelScene::Content(const fs::path& content, std::string& problem) {
    return ContentFolder::Find(content, problem);
}

std::optional<LevelData> LevelScene::Load(const fs::path& content, int map, int mission, ContentError& error) {
    const fs::path file = LevelFile(content, map, mission);
    auto level = LevelReader::Read(file, error);
    if (!level) return std::nullopt;
    // A file copied under another name can be valid in itself, so its own numbers are compared
    // with the ones asked for. If forest_2.json says mission 3, the error names the field
    // "mission"; when both differ, "map" is the one named.
    if (level->map != map || level->mission != mission) {
        error = {file.string(), level->map != map ? "map" : "mission",
                 "says map " + std::to_string(level->map) + " mission " + std::to_string(level->mission) +
                     ", but the file holds map " + std::to_string(map) + " mission " + std::to_string(mission)};
        return std::nullopt;
    }
    return level;
}

LevelScene::Built LevelScene::BuildEnvironment(int map, std::optional<int> mission, const fs::path& contentHint) {
    Built built;
    if (map < 0 || map >= kMaps) {
        built.error = "map " + std::to_string(map) + " does not exist (0 forest, 1 snow, 2 desert)";
        return built;
    }
    // Without this check a mission of 9 would be clamped to 7 by MapLevels::ShowLevel and the
    // wrong level would appear with no error.
    if (mission && (*mission < 0 || *mission >= kMissions)) {
        built.error = "mission " + std::to_string(*mission) + " does not exist (0 to 7)";
        return built;
    }
    std::string problem;
    const auto content = Content(contentHint, problem);
    if (!content) {
        built.error = problem;
        return built;
    }
    // Every mission file is read, so a broken one is reported whichever mission is played (the
    // loader may have read them a moment ago, with the mission it made).
    std::vector<std::shared_ptr<const LevelData>> levels;
    // The loop below starts at the number of levels already held, so a full set of eight skips the
    // disk, while a missing or short one is completed from the files. This relies on the offered
    // list being in mission order from 0.
    if (const auto* read = PreparedLevel::OfferedLevels(*content, map)) levels = *read;
    for (int k = int(levels.size()); k < kMissions; ++k) {
        ContentError error;
        auto level = Load(*content, map, k, error);
        if (!level) {
            built.error = error.message();
            return built;
        }
        levels.push_back(std::make_shared<const LevelData>(std::move(*level)));
    }

    const EnvironmentStyle& style = EnvironmentStyle::ForMap(map);
    auto& renderer = engine::Engine::current().service<engine::Renderer>();
    style.applyAtmosphere(renderer);
    GameObject& environment = GameObject::create(std::string(style.name) + "Environment");
    GameObject& sun = GameObject::create("Sun", &environment.transform());
    sun.transform().setEulerAngles(style.sunAngles);
    auto& light = sun.addComponent<engine::DirectionalLight>();
    light.setColor(style.sun);
    light.setIntensity(style.sunIntensity);
    GameObject& bend = GameObject::create("CurvedWorld", &environment.transform());
    bend.addComponent<CurvedWorld>().Distance = 60;

    GameObject& air = GameObject::create("Air", &environment.transform());
    air.addComponent<engine::ParticleSystem>(style.air).simulate(2);
    air.addComponent<DriftingAir>();

    GameObject& holder = GameObject::create("MapLevels", &environment.transform());
    // The holder stays inactive while it is filled, because MapLevels::awake picks and shows a
    // level at once. Woken earlier, it would find an empty list and read the saved mission before
    // the override below is set.
    holder.setActive(false);
    auto& mapLevels = holder.addComponent<MapLevels>();
    for (int k = 0; k < kMissions; ++k) {
        GameObject& levelObject = GameObject::create("Mission_" + std::to_string(k), &holder.transform());
        levelObject.setActive(false);
        // Shares the pointer instead of copying the data: MissionLevel::awake passes this address
        // to PreparedLevel::TakeInto when asking for a level made in advance.
        levelObject.addComponent<MissionLevel>().level = levels[size_t(k)];
        mapLevels.mLevels.emplace_back(&levelObject);
    }
    if (mission) {
        mapLevels.useSavedMission = false;
        mapLevels.CurrentLevelIndex = *mission;
    }
    // Starts the chain that builds the track: MapLevels::awake selects the mission, ShowLevel
    // activates its object, and MissionLevel::awake takes or generates the level and fills in the
    // marks. Discard must come after this, since the prepared level is claimed during it.
    holder.setActive(true);
    PreparedLevel::Discard();
    built.levels = &mapLevels;
    // Uses the index as MapLevels left it, which may have come from the save and been clamped.
    if (auto& shown = mapLevels.mLevels[size_t(mapLevels.CurrentLevelIndex)])
        if (auto* level = shown->getComponent<MissionLevel>()) built.marks = level->marks;
    return built;
}

namespace {

// The shown mission's level data, for framing pictures.
const LevelData* ShownLevel(const LevelScene::Built& built) {
    if (!built.levels) return nullptr;
    auto& shown = built.levels->mLevels[size_t(built.levels->CurrentLevelIndex)];
    auto* level = shown ? shown->getComponent<MissionLevel>() : nullptr;
    return level ? level->level.get() : nullptr;
}

std::string Photograph(int map, int mission, const fs::path& content, const std::string& png, engine::Image* image,
                       int width, int height,
                       const std::function<void(const LevelData&, engine::Camera&, engine::Renderer&)>& frame) {
    engine::Engine local;
    auto& renderer = local.service<engine::Renderer>();
    if (std::string error = renderer.openHeadless(width, height); !error.empty()) return "no drawing surface: " + error;
    const LevelScene::Built built = LevelScene::Build(map, mission, content);
    if (!built.error.empty()) return built.error;
    const LevelData* level = ShownLevel(built);
    if (!level) return "the mission was not built";
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    // Framing follows the build, which applies the map's atmosphere to the renderer, so fog
    // settings made by the callback have the last word.
    frame(*level, camera, renderer);
    // A second and a half, so the air around the view has filled in.
    local.runFrames(90, 1.0 / 60.0);
    if (image) {
        *image = renderer.renderToImage();
        return image->empty() ? "nothing was drawn" : "";
    }
    return renderer.captureScreenshot(png);
}

}  // namespace

void LevelScene::FrameOverview(const LevelData& level, engine::Camera& camera, engine::Renderer& renderer) {
    const TrackPath path(level.track);
    // Starts with the corners swapped, so the first frame replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& f : path.frames()) {
        lo = glm::min(lo, f.center);
        hi = glm::max(hi, f.center);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    // The longer horizontal side, at least 120 m, scales the whole view. A course 400 m long and
    // 30 m wide gives 400: the eye sits 220 m back from the centre and 300 m up, fog runs from 360
    // to 800 m and the far plane is at 1600 m.
    const float extent = std::max({hi.x - lo.x, hi.z - lo.z, 120.0f});
    // From high behind the start, looking over the whole course.
    const Vec3 start = path.frameAt(0).center;
    Vec3 back = start - centre;
    back.y = 0;
    // A start almost directly at the centre gives no usable direction, and normalizing a zero
    // vector would give NaN, so a fixed one is used.
    back = glm::length(back) > 1 ? glm::normalize(back) : Vec3(0, 0, -1);
    const Vec3 eye = centre + back * extent * 0.55f + Vec3(0, extent * 0.75f, 0);
    camera.transform().setPosition(eye);
    camera.transform().lookAt(centre);
    camera.setFieldOfView(50);
    camera.setClipPlanes(1.0f, extent * 4);
    auto& s = renderer.settings();
    s.fogStartDistance = extent * 0.9f;
    s.fogEndDistance = extent * 2.0f;
    // Seen from this high, the bend of the horizon would fold the course away.
    if (auto* bend = GameObject::findObjectOfType<CurvedWorld>()) bend->setEnabled(false);
    renderer.globals().setVector("_Curvature", engine::Vec4(0));
}

std::string LevelScene::Preview(int map, int mission, const std::string& png, const fs::path& content, int width,
                                int height) {
    return Photograph(map, mission, content, png, nullptr, width, height, LevelScene::FrameOverview);
}

std::string LevelScene::PreviewImage(int map, int mission, engine::Image& image, const fs::path& content, int width,
                                     int height) {
    return Photograph(map, mission, content, "", &image, width, height, LevelScene::FrameOverview);
}

std::string LevelScene::RiderView(int map, int mission, float at, const std::string& png, const fs::path& content,
                                  int width, int height) {
    return Photograph(map, mission, content, png, nullptr, width, height,
                      [at, map](const LevelData& level, engine::Camera& camera, engine::Renderer&) {
                          const TrackPath path(level.track);
                          const auto f = path.frameAt(at);
                          const auto ahead = path.frameAt(at + 14);
                          // The forward direction is flattened before stepping back, so a slope
                          // does not change the eye's height over the track point. On level,
                          // straight track with `at` 100, the eye is at 97 m and 2.6 m up, looking
                          // at 114 m and 0.8 m up, about 6 degrees downward.
                          camera.transform().setPosition(f.center + Vec3(0, 2.6f, 0) -
                                                         glm::normalize(Vec3(f.forward.x, 0, f.forward.z)) * 3.0f);
                          camera.transform().lookAt(ahead.center + Vec3(0, 0.8f, 0));
                          camera.setFieldOfView(60);
                          camera.setClipPlanes(0.2f, LevelGenerator::ViewDistance(map));
                      });
}

}  // namespace game
