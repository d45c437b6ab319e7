#pragma once
// What a race opened from the command line adds to the race scene: the autopilot on the player's
// bicycle (which, like the computer riders, rides without the crash check), and the race report. Put it in the scene after the race controller, so that it starts
// after the bicycles have been spawned.
//
// The report is written when the player crosses the destination plane, and written again, with
// the computer riders' finishes, when all three have finished and when the run ends. A headless
// run given no length of its own ends when all three have finished, or `kGraceAfterPlayer`
// seconds after the player did.
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class RaceReport;

class RaceAutomation : public engine::Component {
public:
    static constexpr double kGraceAfterPlayer = 120;

    bool autopilot = false;
    std::filesystem::path reportFile;  // empty: no report
    bool endRunWhenOver = false;

    void start() override;
    void fixedUpdate() override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    void WriteReport();

    engine::Ref<RaceReport> report_;
    bool playerFinished_ = false;
    bool allFinished_ = false;
    double sincePlayerFinished_ = 0;
};

}  // namespace game
