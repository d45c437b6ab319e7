#include "game/level/LevelPicture.h"

#include <chrono>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelScene.h"
#include "game/level/MapLevels.h"
#include "game/level/MissionLevel.h"
#include "game/level/PreparedLevel.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The outer engine's renderer gives its context up for the slice and takes it back after, with
// the screen's size it had; the meshes and textures made in it are told it is theirs again.
class OuterPause {
public:
    OuterPause()
        : renderer_(engine::Engine::exists() ? engine::Engine::current().findService<engine::Renderer>() : nullptr),
          generation_(engine::GraphicsContext::generation()),
          width_(engine::Screen::width()),
          height_(engine::Screen::height()) {
        if (renderer_) renderer_->releaseCurrent();
    }
    ~OuterPause() {
        engine::Screen::setSize(width_, height_);
        if (renderer_) renderer_->makeCurrent();
        engine::GraphicsContext::end(generation_);
    }
    OuterPause(const OuterPause&) = delete;
    OuterPause& operator=(const OuterPause&) = delete;

private:
    engine::Renderer* renderer_;
    uint64_t generation_;
    int width_, height_;
};

// The picture's engine is current, and its context (of generation `generation`), while this lives.
class Inside {
public:
    Inside(engine::Engine& engine, uint64_t generation)
        : use_(engine), renderer_(engine.findService<engine::Renderer>()) {
        if (renderer_) renderer_->makeCurrent();
        if (generation) engine::GraphicsContext::end(generation);
    }
    ~Inside() {
        if (renderer_) renderer_->releaseCurrent();
    }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    engine::Engine::Use use_;
    engine::Renderer* renderer_;
};

}  // namespace

LevelPicture::LevelPicture(int map, int mission, std::filesystem::path content, int width, int height)
    : map_(map), mission_(mission), content_(std::move(content)), width_(width), height_(height) {}

LevelPicture::~LevelPicture() {
    if (!engine_) return;
    OuterPause pause;
    // The level's meshes give their buffers back to the picture's own context, which ends with
    // the engine (so nothing here touches its renderer afterwards).
    engine::Engine::Use use(*engine_);
    if (auto* renderer = engine_->findService<engine::Renderer>()) renderer->makeCurrent();
    if (generation_) engine::GraphicsContext::end(generation_);
    level_.reset();
    engine_.reset();
}

bool LevelPicture::Step(double budgetSeconds) {
    if (stage_ == Stage::Done) return true;
    OuterPause pause;
    StepInside(budgetSeconds);
    return stage_ == Stage::Done;
}

void LevelPicture::Restart(int map, int mission) {
    map_ = map;
    mission_ = mission;
    image_ = {};
    error_.clear();
    settled_ = 0;
    warmGroups_.clear();
    warmed_ = 0;
    camera_.reset();
    stage_ = Stage::Open;
    if (!engine_) return;
    OuterPause pause;
    Inside inside(*engine_, generation_);
    level_.reset();
    engine_->scenes().unloadAll();
    // Its clocks start again, as a new engine's would.
    engine_->time() = engine::Time();
    if (!found_.empty() && engine_->service<engine::Renderer>().hasSurface()) Begin();
}

void LevelPicture::StepInside(double budgetSeconds) {
    if (stage_ == Stage::Open) {
        Open();
        return;
    }
    Inside inside(*engine_, generation_);
    engine::Screen::setSize(width_, height_);
    switch (stage_) {
        case Stage::MakeLevel:
            if (level_->Step(budgetSeconds)) stage_ = Stage::Build;
            break;
        case Stage::Build: Build(); break;
        case Stage::Settle: Settle(budgetSeconds); break;
        case Stage::Warm: Warm(budgetSeconds); break;
        case Stage::Draw:
            image_ = engine_->service<engine::Renderer>().renderToImage();
            if (image_.empty()) error_ = "nothing was drawn";
            stage_ = Stage::Done;
            break;
        case Stage::Open:
        case Stage::Done: break;
    }
}

void LevelPicture::Open() {
    if (!engine_) {
        // Made while the outer engine is current, so it hands back to that one when it ends.
        engine::Engine::Use outer(engine::Engine::current());
        engine_ = std::make_unique<engine::Engine>();
    }
    Inside inside(*engine_, generation_);
    auto& renderer = engine_->service<engine::Renderer>();
    if (!renderer.hasSurface()) {
        if (std::string error = renderer.openHeadless(width_, height_); !error.empty())
            return Fail("no drawing surface: " + error);
        generation_ = engine::GraphicsContext::generation();
    }
    if (found_.empty()) {
        std::string problem;
        const auto content = LevelScene::Content(content_, problem);
        if (!content) return Fail(problem);
        found_ = *content;
    }
    Begin();
}

void LevelPicture::Begin() {
    level_ = std::make_unique<PreparedLevel>(found_, map_, mission_);
    stage_ = Stage::MakeLevel;
}

// The environment takes the level just made, as a race's does; then the camera over it.
void LevelPicture::Build() {
    const LevelScene::Built built = LevelScene::Build(map_, mission_, content_);
    level_.reset();
    if (!built.error.empty()) return Fail(built.error);
    auto& shown = built.levels->mLevels[size_t(built.levels->CurrentLevelIndex)];
    const auto* mission = shown ? shown->getComponent<MissionLevel>() : nullptr;
    if (!mission || !mission->level) return Fail("the mission was not built");
    engine::GameObject& cameraObject = engine::GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera_ = &camera;
    LevelScene::FrameOverview(*mission->level, camera, engine_->service<engine::Renderer>());
    stage_ = Stage::Settle;
}

void LevelPicture::Settle(double budgetSeconds) {
    const auto until = After(budgetSeconds);
    do {
        engine_->runFrame(1.0 / 60.0);
        ++settled_;
    } while (settled_ < kSettleFrames && Clock::now() < until);
    if (settled_ < kSettleFrames) return;
    GroupSurfaces();
    stage_ = Stage::Warm;
}

// Surfaces that draw with the same programs go together: the particles, and the meshes by their
// material's kind, transparency and texture and by their instancing and skinning.
void LevelPicture::GroupSurfaces() {
    using Key = std::tuple<int, bool, bool, bool, bool>;
    std::map<Key, size_t> groupOf;
    // The sky and the frame's own passes first, with no surface.
    warmGroups_.emplace_back();
    for (engine::MeshRenderer* r : engine_->service<engine::Renderer>().meshRenderers()) {
        if (!r->isVisible()) continue;
        const engine::Material* m = r->material().get();
        const Key key{int(m->kind), m->transparent, m->texture != nullptr, r->instanced(), r->skinned()};
        auto [at, added] = groupOf.try_emplace(key, warmGroups_.size());
        if (added) warmGroups_.emplace_back();
        warmGroups_[at->second].emplace_back(&r->gameObject());
    }
    std::vector<engine::Ref<engine::GameObject>> air;
    for (engine::ParticleSystem* p : engine::GameObject::findObjectsOfType<engine::ParticleSystem>())
        air.emplace_back(&p->gameObject());
    if (!air.empty()) warmGroups_.push_back(std::move(air));
}

// Each kind of surface is drawn once alone, which builds its programs; the picture is drawn
// whole afterwards, with nothing left to build.
void LevelPicture::Warm(double budgetSeconds) {
    const auto until = After(budgetSeconds);
    do {
        if (warmed_ == warmGroups_.size()) break;
        WarmGroup(warmGroups_[warmed_++]);
    } while (Clock::now() < until);
    if (warmed_ == warmGroups_.size()) stage_ = Stage::Draw;
}

void LevelPicture::WarmGroup(const std::vector<engine::Ref<engine::GameObject>>& group) {
    engine::Camera* camera = camera_.get();
    if (!camera) return;
    std::vector<std::pair<engine::GameObject*, int>> layers;
    for (const auto& object : group)
        if (engine::GameObject* g = object.get()) {
            layers.emplace_back(g, g->layer());
            g->setLayer(kWarmLayer);
        }
    const uint32_t mask = camera->cullingMask();
    camera->setCullingMask(1u << kWarmLayer);
    engine_->service<engine::Renderer>().drawFrame();
    camera->setCullingMask(mask);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) it->first->setLayer(it->second);
}

void LevelPicture::Fail(std::string error) {
    error_ = std::move(error);
    stage_ = Stage::Done;
}

}  // namespace game
