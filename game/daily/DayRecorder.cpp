/*
 * Compares the saved start of the bonus day with the launch clock when the component starts, and
 * from there takes one of three ways: begin a new day, restart the current one, or leave it
 * running. The day number and a marker live in the prefs, the two moments in clock files. The ways
 * end in the ticking routine, which reads the next-reward file, so a path that changes that file
 * writes it first.
 */
#include "game/daily/DayRecorder.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "game/daily/ClockFile.h"
#include "game/daily/DailyBonusManager.h"
#include "game/daily/LaunchClock.h"

namespace game {

using engine::LocalClock;
using engine::Prefs;

namespace {

constexpr int kDays = 7;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

std::string DayRecorder::LastSavedPath() { return engine::DataFolder::persistentDataPath() + kLastSavedFile; }

std::string DayRecorder::NextRewardPath() { return engine::DataFolder::persistentDataPath() + kNextRewardFile; }

void DayRecorder::start() {
    // -1 stands for "no day has begun yet"; BeginNewDay turns it into day 0, and Recover uses it
    // to tell a first launch from a damaged file.
    current_day = Prefs::GetInt("current_day", -1);
    if (!Prefs::HasKey("last_saved")) {
        saveTicks();
        BeginNewDay(LaunchClock::Now());
        return;
    }
    // Without the marker the saved moment is not read at all: the 24 hours are counted afresh from
    // now and the day number stays as it is.
    if (Prefs::GetInt("last_saved") != kValidMarker) {
        saveTicks();
        StartTicking();
        return;
    }
    std::string problem;
    const auto began = ClockFile::Read(LastSavedPath(), problem);
    const int64_t now = LaunchClock::Now();
    if (!began) return Recover(now, problem);
    // A start up to one day ahead is tolerated. Five hours ahead gives -5 hours below and simply
    // keeps ticking, while 25 hours ahead would hold the next day back too long and goes to
    // Recover.
    if (*began - now > LocalClock::ticksPerDay)
        return Recover(now, LastSavedPath() + ": the day began more than a day ahead of the clock (it was set back)");
    const double hours = (double(now) - double(*began)) / double(LocalClock::ticksPerHour);
    // Hours are cut to whole ones, so 23.99 counts as 23 and the day goes on; 24.0 begins the
    // next.
    if (!std::isfinite(hours) || std::trunc(hours) < 24) return StartTicking();
    BeginNewDay(now);
}

void DayRecorder::saveTicks() {
    // The marker is what lets the next start() read the file written here, so the two are set
    // together.
    Prefs::SetInt("last_saved", kValidMarker);
    ClockFile::Write(LastSavedPath(), LaunchClock::Now());
}

void DayRecorder::OnRewarded() {
    if (DBM) DBM->GrantRewardForToday(Prefs::GetInt("current_day", -1));
}

void DayRecorder::ActivateDBPanel() {
    if (!DBM) return;
    SetShown(DBM->NotificationImg, true);
    SetShown(barrierPanel, false);
    // The index comes from the prefs, so it is checked against the list before use.
    const int index = Prefs::GetInt("CurrentRewardDayIndex", 0);
    if (index >= 0 && index < int(DBM->rewardDatas.size()) && DBM->rewardDatas[size_t(index)].collectrewardAnim)
        DBM->rewardDatas[size_t(index)].collectrewardAnim->play();
}

void DayRecorder::BeginNewDay(int64_t now) {
    // Day -1 becomes 0, 5 becomes 6 and 6 goes round to 0. Adding kDays before the second
    // remainder keeps a stray negative in range: -5 gives -4, then 3.
    current_day = ((current_day + 1) % kDays + kDays) % kDays;
    Prefs::SetInt("current_day", current_day);
    engine::Debug::log("DayRecorder: bonus day " + std::to_string(current_day) + " begins");
    // The day has already moved on and been saved by now, so it advances even with no calendar
    // attached or with its rewards over.
    if (DBM && !DBM->IsDailyRewardOver()) {
        DBM->isDBRPanelActive = true;
        SetShown(barrierPanel, true);
        // Queued first but due last: the reward is granted at 1.0 s, and the barrier is lifted at
        // 1.1 s, once the grant has been made.
        invoke("ActivateDBPanel", 1.1f, [this] { ActivateDBPanel(); });
        invoke("OnRewarded", 1.0f, [this] { OnRewarded(); });
    }
    ClockFile::Write(LastSavedPath(), now);
    ClockFile::Write(NextRewardPath(), LaunchClock::Now() + LocalClock::ticksPerDay);
    StartTicking();
}

// A clock file that cannot be trusted never grants a day twice: before any day has begun it is a
// first launch; after, the current day starts again now and the 24 hours are counted from here.
void DayRecorder::Recover(int64_t now, const std::string& problem) {
    if (current_day < 0) {
        engine::Debug::logWarning("DayRecorder: " + problem + "; counted as a first launch");
        saveTicks();
        BeginNewDay(LaunchClock::Now());
        return;
    }
    engine::Debug::logWarning("DayRecorder: " + problem + "; the day starts now");
    ClockFile::Write(LastSavedPath(), now);
    ClockFile::Write(NextRewardPath(), now + LocalClock::ticksPerDay);
    StartTicking();
}

void DayRecorder::StartTicking() { startRoutine(Ticking()); }

engine::Routine DayRecorder::Ticking() {
    std::string problem;
    // Read once, when the routine begins; a later change to the file is not picked up by this run
    // of the routine.
    const auto next = ClockFile::Read(NextRewardPath(), problem);
    if (next) nextReward_.ticks = *next;
    else engine::Debug::logWarning("DayRecorder: " + problem);
    for (;;) co_await engine::WaitForSecondsRealtime{1};
}

}  // namespace game
