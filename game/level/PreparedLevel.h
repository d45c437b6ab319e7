#pragma once
// A race's mission level made ahead of the race, while the loader counts: the map's mission files
// are read and the mission's level is made a part at a time under a hidden object. Once complete
// it is offered to the race's environment, which takes it in place of reading and making them
// again when it opens; a level not taken is thrown away when the next environment is built.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level/LevelData.h"
#include "game/level/LevelGenerator.h"

namespace engine {
class Engine;
}

namespace game {

class PreparedLevel {
public:
    PreparedLevel(std::filesystem::path content, int map, int mission);
    ~PreparedLevel();
    PreparedLevel(const PreparedLevel&) = delete;
    PreparedLevel& operator=(const PreparedLevel&) = delete;

    // Works for about `budgetSeconds`; true when there is nothing left to do: the level is
    // offered, or it cannot be made here (a mission file that does not read, which the
    // environment reports when it opens).
    bool Step(double budgetSeconds);
    bool offered() const { return offered_; }
    int map() const { return map_; }
    int mission() const { return mission_; }

    // The map's missions as read for the offered level, when one is offered for `content` and
    // `map`; the environment builds on these.
    static const std::vector<std::shared_ptr<const LevelData>>* OfferedLevels(const std::filesystem::path& content,
                                                                              int map);
    // Moves the offered level under `missionObject` if it was made from `level`; its start marks
    // go to `marks`. False when none was made for it.
    static bool TakeInto(const LevelData* level, engine::GameObject& missionObject, StartMarks& marks);
    // Throws away a level offered but not taken.
    static void Discard();

    static constexpr const char* kHolderName = "PreparedMission";

private:
    bool ReadMissions();
    void Offer();

    std::filesystem::path content_;
    int map_ = 0, mission_ = 0;
    std::vector<std::shared_ptr<const LevelData>> levels_;
    engine::Ref<engine::GameObject> holder_;
    std::unique_ptr<LevelGeneration> generation_;
    bool failed_ = false;
    bool offered_ = false;
};

}  // namespace game
