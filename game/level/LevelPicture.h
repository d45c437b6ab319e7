#pragma once
// A mission's overview picture (the one `LevelScene::PreviewImage` draws) made a slice at a time
// between the game's frames: an engine of its own, kept aside, reads and makes the level in
// parts, lets the air fill in over a few frames at a time, builds the drawing programs a few
// kinds of surface at a time and draws it off screen. Each slice leaves the game's engine, its
// drawing context and the screen's size as it found them. `Restart` reuses the engine and its
// drawing context for another mission, so the programs built for one picture serve the next.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"

namespace engine {
class Engine;
}

namespace game {

class PreparedLevel;

class LevelPicture {
public:
    LevelPicture(int map, int mission, std::filesystem::path content, int width, int height);
    ~LevelPicture();
    LevelPicture(const LevelPicture&) = delete;
    LevelPicture& operator=(const LevelPicture&) = delete;

    // Works on the picture for about `budgetSeconds` (at least one step); true when it is done:
    // drawn into `image()`, or given up with `error()` saying why.
    bool Step(double budgetSeconds);
    bool done() const { return stage_ == Stage::Done; }
    const engine::Image& image() const { return image_; }
    const std::string& error() const { return error_; }
    // Starts on the picture of another mission in the same engine, the last one's scene cleared.
    void Restart(int map, int mission);

    // Frames run before the picture is taken, as many as the one-go picture runs.
    static constexpr int kSettleFrames = 90;
    // The layer the camera sees alone while one kind of surface is drawn to build its programs.
    static constexpr int kWarmLayer = 31;

private:
    enum class Stage { Open, MakeLevel, Build, Settle, Warm, Draw, Done };
    void StepInside(double budgetSeconds);
    void Open();
    void Begin();
    void Build();
    void Settle(double budgetSeconds);
    void GroupSurfaces();
    void Warm(double budgetSeconds);
    void WarmGroup(const std::vector<engine::Ref<engine::GameObject>>& group);
    void Fail(std::string error);

    int map_, mission_;
    std::filesystem::path content_, found_;
    int width_, height_;
    Stage stage_ = Stage::Open;
    std::unique_ptr<engine::Engine> engine_;
    uint64_t generation_ = 0;  // of its drawing context
    std::unique_ptr<PreparedLevel> level_;
    engine::Ref<engine::Camera> camera_;
    int settled_ = 0;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> warmGroups_;
    size_t warmed_ = 0;
    engine::Image image_;
    std::string error_;
};

}  // namespace game
