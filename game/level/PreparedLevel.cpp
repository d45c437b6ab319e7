/*
 * Reads all missions of one map, generates the level of one of them in slices of time, and keeps
 * the finished result in a single slot shared by the whole process. Step drives it: one call reads
 * the files, later calls generate, and the last hands the result to Offer, which fills the slot.
 * From then on only the static methods matter, so the level can outlive the object that made it.
 * OfferedLevels must be consulted before TakeInto, because TakeInto recognises a level by its
 * address.
 */
#include "game/level/PreparedLevel.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/content/ContentError.h"
#include "game/level/LevelDetail.h"
#include "game/level/LevelScene.h"

namespace game {

namespace {

// The one level on offer, in the engine that made it.
struct Offered {
    // Only ever compared by address, so it may point to an engine that no longer exists.
    const engine::Engine* engine = nullptr;
    std::filesystem::path content;
    int map = 0, mission = 0;
    std::vector<std::shared_ptr<const LevelData>> levels;
    // Tested before each use: once the object is gone, the offer counts as none.
    engine::Ref<engine::GameObject> holder;
    StartMarks marks;
};

std::optional<Offered>& Current() {
    static std::optional<Offered> offered;
    return offered;
}

bool InThisEngine(const Offered& offered) {
    return engine::Engine::exists() && &engine::Engine::current() == offered.engine;
}

}  // namespace

PreparedLevel::PreparedLevel(std::filesystem::path content, int map, int mission)
    : content_(std::move(content)), map_(map), mission_(mission) {}

PreparedLevel::~PreparedLevel() = default;

// Each mission lands at the index of its number, which Step and TakeInto rely on when they index
// the list.
bool PreparedLevel::ReadMissions() {
    if (map_ < 0 || map_ >= LevelScene::kMaps || mission_ < 0 || mission_ >= LevelScene::kMissions) return false;
    for (int k = 0; k < LevelScene::kMissions; ++k) {
        ContentError error;
        auto level = LevelScene::Load(content_, map_, k, error);
        if (!level) return false;
        levels_.push_back(std::make_shared<const LevelData>(std::move(*level)));
    }
    return true;
}

bool PreparedLevel::Step(double budgetSeconds) {
    if (offered_ || failed_) return true;
    if (levels_.empty()) {
        // Reading takes this whole call, whatever the budget; on success false is returned, so
        // that the caller comes back for the generation.
        failed_ = !ReadMissions();
        return failed_;
    }
    if (!generation_) {
        // Held inactive in the scene that prepares it: left unfinished, it ends with that scene.
        engine::GameObject& holder = engine::GameObject::create(kHolderName);
        holder.setActive(false);
        holder_ = &holder;
        generation_ = std::make_unique<LevelGeneration>(levels_[size_t(mission_)], holder);
    }
    if (!generation_->Step(budgetSeconds)) return false;
    // The holder can vanish between two calls, with the scene it was made in.
    if (generation_->failed() || !holder_) {
        failed_ = true;
        return true;
    }
    Offer();
    return true;
}

void PreparedLevel::Offer() {
    // Overwriting the slot would only drop the reference, so an earlier offer's holder is
    // destroyed first.
    Discard();
    engine::GameObject::dontDestroyOnLoad(*holder_);
    Current() = Offered{&engine::Engine::current(), content_, map_, mission_, levels_, holder_, generation_->marks()};
    generation_.reset();
    offered_ = true;
}

// The pointer leads into the slot and dangles once the level is taken or discarded; a caller that
// needs the missions longer must copy the shared pointers.
const std::vector<std::shared_ptr<const LevelData>>* PreparedLevel::OfferedLevels(const std::filesystem::path& content,
                                                                                  int map) {
    const std::optional<Offered>& offered = Current();
    if (!offered || !InThisEngine(*offered) || !offered->holder) return nullptr;
    if (offered->map != map || offered->content != content) return nullptr;
    return &offered->levels;
}

bool PreparedLevel::TakeInto(const LevelData* level, engine::GameObject& missionObject, StartMarks& marks) {
    std::optional<Offered>& offered = Current();
    if (!level || !offered || !InThisEngine(*offered) || !offered->holder) return false;
    if (offered->levels[size_t(offered->mission)].get() != level) return false;
    engine::GameObject& holder = *offered->holder;
    // The parts go over in their order, each taking its place in the scene and waking as the
    // mission object is shown; the level's progress path goes with them.
    const std::vector<engine::Transform*> parts = holder.transform().children();
    for (engine::Transform* part : parts) part->setParent(&missionObject.transform(), false);
    if (const LevelDetail* made = holder.getComponent<LevelDetail>())
        missionObject.addComponent<LevelDetail>().distanceWaypoints = made->distanceWaypoints;
    marks = offered->marks;
    engine::Debug::log("Mission " + std::to_string(offered->mission) + " of map " + std::to_string(offered->map) +
                       ": the level made while loading is taken");
    engine::GameObject::destroy(&holder);
    // Last, because `holder` and the values logged are read through the slot.
    offered.reset();
    return true;
}

// Only in the engine that made it: a picture drawn in an engine of its own leaves it be.
void PreparedLevel::Discard() {
    std::optional<Offered>& offered = Current();
    if (!offered) return;
    // With no object left to destroy, the slot is cleared whichever engine made it.
    if (!offered->holder) {
        offered.reset();
        return;
    }
    if (!InThisEngine(*offered)) return;
    engine::GameObject::destroy(offered->holder.get());
    offered.reset();
}

}  // namespace game
