#pragma once
// What every scene builder is handed: the designer data folder found once at start-up (or why
// there is none), the bicycle catalogue read from it, the choices made on the command line and
// the scene loader. Scenes read content only through it, so a folder given on the command line
// is the one every scene uses, and a fault in it is reported by whichever scene needs it.
#include <filesystem>
#include <optional>
#include <string>

#include "game/content/BicycleCatalog.h"

namespace engine {
class SceneManager;
}

namespace game {

class SceneContext {
public:
    // The choices a player or developer can make on the command line that scenes act on.
    struct Options {
        std::string testScene;   // "ride", "render", "ui"; empty for the game's own scenes
        int bicycle = 0;         // the riding ground's bicycle
        std::optional<int> map;  // the riding ground rides this map's mission instead
        int mission = 0;
        // A race opened from the command line, without the menus. Its map and mission are made
        // current in the save before the race scene opens, as the menus do.
        struct Race {
            std::optional<int> bicycle;   // this bicycle for this race only; else the saved one
            bool autopilot = false;       // the player's bicycle rides itself
            std::string report;           // where to write the race report; empty for none
            bool endRunWhenOver = false;  // a headless run given no length ends with the race
        };
        std::optional<Race> race;
    };

    // Finds the content folder (`contentHint` when given, else next to the program) and reads
    // the bicycle catalogue from it. Faults are kept, not thrown: see `contentProblem()` and
    // `bicycleProblem()`.
    static SceneContext Open(const std::filesystem::path& contentHint, Options options, engine::SceneManager* loader);

    bool hasContent() const { return !content_.empty(); }
    // The content folder; empty when none was found.
    const std::filesystem::path& content() const { return content_; }
    // Why there is no content folder; empty when there is one.
    const std::string& contentProblem() const { return contentProblem_; }

    // The bicycles, or null when the catalogue could not be read (then `bicycleProblem()` says why).
    const BicycleCatalog* bicycles() const { return bicycles_.loaded() ? &bicycles_ : nullptr; }
    const std::string& bicycleProblem() const { return bicycleProblem_; }

    const Options& options() const { return options_; }
    // The scene list's loader; null outside a running game (tests that build a scene by hand).
    engine::SceneManager* loader() const { return loader_; }

private:
    std::filesystem::path content_;
    std::string contentProblem_;
    BicycleCatalog bicycles_;
    std::string bicycleProblem_;
    Options options_;
    engine::SceneManager* loader_ = nullptr;
};

}  // namespace game
