#pragma once
// The environment scenes and their missions: reads the level files of a map, builds the
// environment (sky, sun, fog, curved world and the eight mission levels under `MapLevels`) into
// the scene being built, and renders overview pictures of a mission.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "game/content/ContentError.h"
#include "game/level/LevelData.h"
#include "game/level/LevelGenerator.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace game {

class MapLevels;

namespace LevelScene {

inline constexpr int kMaps = 3;
inline constexpr int kMissions = 8;

// "forest", "snow" or "desert".
const char* MapStem(int map);
// content/levels/<stem>_<mission>.json
std::filesystem::path LevelFile(const std::filesystem::path& content, int map, int mission);
// The content folder to use: `content` when given, else the one found near the program.
std::optional<std::filesystem::path> Content(const std::filesystem::path& content, std::string& problem);
// Reads and checks one mission file, and that it belongs to its map and mission.
std::optional<LevelData> Load(const std::filesystem::path& content, int map, int mission, ContentError& error);

struct Built {
    StartMarks marks;
    MapLevels* levels = nullptr;
    std::string error;  // empty on success
};
// The environment of `map` in the scene being built. With `mission`, that mission is shown
// and the save is not read; without, `MapLevels` shows the saved current mission.
Built BuildEnvironment(int map, std::optional<int> mission, const std::filesystem::path& content = {});
// Map M, mission K into the active scene (a free ride or a preview).
inline Built Build(int map, int mission, const std::filesystem::path& content = {}) {
    return BuildEnvironment(map, mission, content);
}

// An overview picture of a mission from above; returns an error text, empty on success.
std::string Preview(int map, int mission, const std::string& png, const std::filesystem::path& content = {},
                    int width = 1280, int height = 720);
// The same picture in memory, for checks.
std::string PreviewImage(int map, int mission, engine::Image& image, const std::filesystem::path& content = {},
                         int width = 1280, int height = 720);
// Aims `camera` (and the fog) at the whole course of `level` from high behind its start, as the
// overview pictures see it.
void FrameOverview(const LevelData& level, engine::Camera& camera, engine::Renderer& renderer);
// A picture from a rider's height `at` metres along the track.
std::string RiderView(int map, int mission, float at, const std::string& png, const std::filesystem::path& content = {},
                      int width = 1280, int height = 720);

}  // namespace LevelScene

}  // namespace game
