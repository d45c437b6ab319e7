/*
 * Deals a fresh set of missions each day, tracks their progress and pays their rewards. Race
 * events only raise counters in Prefs; the manager reads them back when it fills the slots. On
 * start it compares today's date with the stored one: a later day resets everything and shuffles
 * the pool, otherwise Refresh restores the saved deal. Slot numbers and mission numbers are
 * different things: the deal in shuffledIndices maps one to the other, and each slot's
 * MissionIndex remembers its mission. Claiming and skipping go from slot to mission through
 * SlotMission.
 */
#include "game/daily/DailyMissionManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/daily/DailyMissionUIData.h"
#include "game/daily/LaunchClock.h"
#include "game/race/GameManager.h"
#include "game/state/GameData.h"

namespace game {

using engine::LocalClock;
using engine::Prefs;

namespace {

// One progress counter for each mission of the pool, numbered 0 to 5.
constexpr int kCounters = 6;

std::string Indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void Increment(const std::string& key) { Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1); }

// Changes only the letters a to z; other bytes, such as those of accented letters in UTF-8, pass
// through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The day "LastDate" names, in ticks at its midnight; nothing when the text is not a date.
std::optional<int64_t> ParseDate(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    // The trailing %c catches leftover text: a clean date converts six values, while "2024-05-01
    // 00:00:00x" converts seven and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &rest) !=
            6 ||
        year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t ticks = LocalClock::ticksOf(year, month, day);
    if (LocalClock::dateOf(ticks) != LocalClock::Date{year, month, day}) return std::nullopt;  // 31 April
    return ticks;
}

}  // namespace

void DailyMissionManager::Helpers::Shuffle_(std::vector<int>& list) {
    int n = int(list.size());
    // Draws k before n is lowered, so the last open item can also be swapped with itself. Without
    // that chance some orders could never come up.
    while (n > 1) {
        const int k = engine::Random::Range(0, n);
        --n;
        std::swap(list[size_t(k)], list[size_t(n)]);
    }
}

// One finish advances all three race counters, whether or not their missions are in today's slots.
// Their targets of 3, 5 and 8 in the built-in list are therefore reached one after another.
void DailyMissionManager::OnRaceFinished() {
    for (int j = 0; j < 3; ++j) Increment(ProgressKey(j));
}

void DailyMissionManager::OnFlipCompleted(FlipDirection direction) {
    // Flips count only while a race's GameManager exists.
    if (!GameManager::Agent) return;
    switch (direction) {
        case FlipDirection::Back: Increment(ProgressKey(3)); break;
        case FlipDirection::Front: Increment(ProgressKey(4)); break;
        case FlipDirection::Left:
        case FlipDirection::Right: Increment(ProgressKey(5)); break;
    }
}

// The counterpart of StringToList: {4, 0, 2} becomes "4,0,2" and an empty list an empty string.
std::string DailyMissionManager::ListToString(const std::vector<int>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
    return text;
}

// Skips pieces that are not whole numbers and keeps the rest: "4, x,2" gives {4, 2}. An empty
// string gives an empty list.
std::vector<int> DailyMissionManager::StringToList(const std::string& listString) {
    std::vector<int> list;
    size_t from = 0;
    while (from <= listString.size()) {
        // With no further comma, find returns npos and min cuts it to the text's length. The last
        // piece then ends there, and `from` moves past the end to stop the loop.
        const size_t comma = std::min(listString.find(',', from), listString.size());
        int value = 0;
        const char* first = listString.data() + from;
        const char* last = listString.data() + comma;
        // Spaces around a number and a leading plus sign are allowed, as the usual integer parse does.
        while (first < last && *first == ' ') ++first;
        while (last > first && last[-1] == ' ') --last;
        // from_chars does not accept a plus sign, so it is stepped over. The test for a following
        // minus keeps "+-3" from being read as -3.
        if (first < last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
        const auto parsed = std::from_chars(first, last, value);
        // The number must fill the whole piece, so "3a" is dropped, and so is a value too large
        // for an int.
        if (first != last && parsed.ec == std::errc() && parsed.ptr == last) list.push_back(value);
        from = comma + 1;
    }
    return list;
}

// Writes the time as midnight, in the form ParseDate reads back.
std::string DailyMissionManager::DateText(int64_t ticks) {
    const LocalClock::Date d = LocalClock::dateOf(ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", d.year, d.month, d.day);
    return text;
}

void DailyMissionManager::awake() { shuffledIndices.reserve(size_t(kCounters)); }

void DailyMissionManager::start() {
    Agent = this;
    // Lets onEnable refresh the slots from now on; before this point the day's missions have not
    // been settled.
    started_ = true;
    const int64_t now = LaunchClock::Now();
    // Cuts the time of day off, so two launches on the same date compare as equal.
    const int64_t today = now - now % LocalClock::ticksPerDay;
    // Stays 0 when no date is stored or the stored text is unreadable, which makes today count as
    // a new day.
    int64_t last = 0;  // the earliest date
    if (Prefs::HasKey(LastDateKey)) {
        const std::string stored = Prefs::GetString(LastDateKey);
        if (const auto parsed = ParseDate(stored)) last = *parsed;
        else engine::Debug::logWarning("DailyMissionManager: \"LastDate\" holds \"" + stored + "\", not a date");
    }
    // With the clock set back, today is not later than the stored date: the current missions stay
    // and the date is left as it is.
    if (today > last) {
        // The reset must come first, because dealing the new missions reads the counters and would
        // otherwise show the previous day's progress.
        ResetMissionProgress();
        SetNewMissionData();
        Prefs::SetString(LastDateKey, DateText(today));
        Prefs::Save();
    } else {
        AssignCurrentMissionData();
    }
}

void DailyMissionManager::onEnable() {
    if (started_) AssignCurrentMissionData();
}

void DailyMissionManager::onDestroy() {
    // Clears the shared reference only if it still points here, so a newer manager that has taken
    // over keeps it.
    if (Agent == this) Agent.reset();
}

// Clears the state in memory as well as in Prefs, since later refreshes mix both.
void DailyMissionManager::ResetMissionProgress() {
    for (int j = 0; j < int(OGMissionsDatas.size()); ++j) {
        MissionData& m = OGMissionsDatas[size_t(j)];
        m.currentCount = 0;
        m.isMissionCompleted = false;
        m.isMissionRewardCollected = false;
        Prefs::SetInt(Indexed("missionProgress_", j), 0);
        Prefs::DeleteKey(Indexed("missionCompleted_", j));
        Prefs::DeleteKey(Indexed("missionRewardCollected_", j));
        Prefs::DeleteKey(Indexed("missionIndex_", j));
    }
    for (int n = 0; n < kCounters; ++n) Prefs::DeleteKey(ProgressKey(n));
    // "Claimed" is stored per slot, unlike the mission keys above, because it belongs to the claim
    // button and not to the mission.
    for (int k = 0; k < kSlots; ++k) Prefs::DeleteKey(Indexed("Claimed", k));
}

// Shuffles the numbers of the whole pool and gives the first kSlots of them to the slots, so no
// mission appears twice on one day.
void DailyMissionManager::SetNewMissionData() {
    shuffledIndices.clear();
    for (int j = 0; j < int(OGMissionsDatas.size()); ++j) shuffledIndices.push_back(j);
    Helpers::Shuffle_(shuffledIndices);
    for (int k = 0; k < kSlots && k < int(shuffledIndices.size()); ++k) {
        const int j = shuffledIndices[size_t(k)];
        currentMissionIndices[size_t(k)] = j;
        // Loads the count before the slot is drawn, as AssignMissionData shows whatever the
        // mission holds.
        SetMissionProgress(j);
        AssignMissionData(k, j, OGMissionsDatas[size_t(j)].isMissionCompleted);
    }
}

void DailyMissionManager::SetMissionProgress(int index) {
    if (!InPool(index)) return;
    MissionData& m = OGMissionsDatas[size_t(index)];
    m.currentCount = Prefs::GetInt(ProgressKey(index), 0);
    // Caps the count at the target: a counter of 5 against a target of 3 shows as 3/3.
    if (m.currentCount >= m.totalCount) {
        m.isMissionCompleted = true;
        m.currentCount = m.totalCount;
    }
    m.isMissionRewardCollected = GameData::GetBool(Indexed("missionRewardCollected_", index));
    // Covers missions completed without reaching the target, for example a skipped one whose
    // counter still stands at 1 of 3.
    if (m.isMissionCompleted) m.currentCount = m.totalCount;
    // Stores the deal, so that Refresh can put the same missions into the same slots after a
    // restart.
    Prefs::SetString("ShuffleList", ListToString(shuffledIndices));
}

// Brings the completed flag back from Prefs, and stores it for a mission whose reward was
// collected. Refresh calls it before SetMissionProgress, which needs the flag to show a skipped
// mission as full.
void DailyMissionManager::GetMissionProgress(int index) {
    if (!InPool(index)) return;
    MissionData& m = OGMissionsDatas[size_t(index)];
    if (m.isMissionRewardCollected) {
        m.isMissionCompleted = true;
        GameData::SetBool(Indexed("missionCompleted_", index), true);
    }
    if (GameData::GetBool(Indexed("missionCompleted_", index))) {
        m.isMissionCompleted = true;
        Prefs::SetInt(Indexed("missionProgress_", index), m.totalCount);
    }
}

void DailyMissionManager::AssignCurrentMissionData() {
    // Does nothing while the object is inactive; onEnable asks for the refresh again once it is
    // shown.
    if (gameObject().activeInHierarchy()) startRoutine(Refresh());
}

engine::Routine DailyMissionManager::Refresh() {
    shuffledIndices = StringToList(Prefs::GetString("ShuffleList"));
    // Waits in real time, so a paused game does not hold it up. The counters are read after the
    // wait and include what was written during it.
    co_await engine::WaitForSecondsRealtime{0.5f};
    for (int k = 0; k < kSlots && k < int(shuffledIndices.size()); ++k)
        currentMissionIndices[size_t(k)] = shuffledIndices[size_t(k)];
    for (int k = 0; k < kSlots && k < int(shuffledIndices.size()); ++k) {
        const int j = currentMissionIndices[size_t(k)];
        // A saved number outside the pool leaves its slot as it was.
        if (!InPool(j)) continue;
        GetMissionProgress(j);
        SetMissionProgress(j);
        SetMissionProgress(j);
        AssignMissionData(k, j, OGMissionsDatas[size_t(j)].isMissionCompleted);
    }
}

void DailyMissionManager::AssignMissionData(int UIIndex, int missionIndex, bool missionCompleted) {
    // A slot without its UI object is skipped, and each widget below is tested as well, so a slot
    // may carry only some of them.
    if (UIIndex < 0 || UIIndex >= kSlots || !InPool(missionIndex) || !missionUIDatas[size_t(UIIndex)]) return;
    MissionUIData& slot = missionUIDatas[size_t(UIIndex)]->missionData;
    const MissionData& m = OGMissionsDatas[size_t(missionIndex)];
    if (slot.rewardCoinCountText) slot.rewardCoinCountText->setText(std::to_string(m.rewardCoinCount));
    if (slot.missionInfoText) slot.missionInfoText->setText(Upper(m.missionInfo));
    if (slot.progressText)
        slot.progressText->setText(std::to_string(m.currentCount) + "/" + std::to_string(m.totalCount));
    // The casts keep the fraction: 2 of 3 fills about 0.67, where integer division would give 0.
    const float fill = float(m.currentCount) / float(m.totalCount);
    if (slot.progressFillImage) slot.progressFillImage->setFillAmount(fill);
    if (slot.missionTypeFillImage) slot.missionTypeFillImage->setFillAmount(fill);
    const size_t type = size_t(m.missionType);
    if (slot.missionTypeImage && type < typeIcons.size()) slot.missionTypeImage->sprite = typeIcons[type];
    // Claiming and skipping find the slot's mission through this number.
    slot.MissionIndex = missionIndex;
    if (!missionCompleted) {
        if (slot.bgImage) slot.bgImage->color = whiteBG;
        if (slot.missionTypeBGImage) slot.missionTypeBGImage->color = typeGreenBG;
        return;
    }
    if (slot.bgImage) slot.bgImage->color = greyBG;
    if (slot.missionTypeBGImage) slot.missionTypeBGImage->color = typeBlackBG;
    if (slot.progressFillImage) slot.progressFillImage->setFillAmount(1);
    SetShown(slot.completedObj, true);
    SetShown(slot.SkipADBtn, false);
    // Every refresh passes here, so the slot's "Claimed" flag is what keeps a pressed claim button
    // from coming back.
    if (Prefs::GetInt(Indexed("Claimed", UIIndex), 0) == 0) {
        SetShown(claimBtn[size_t(UIIndex)], true);
        SetShown(notifyImg, true);
    }
}

// Returns -1 for a slot outside the deal.
int DailyMissionManager::GetOGMissionIndex(int index) const {
    return index >= 0 && index < int(shuffledIndices.size()) ? shuffledIndices[size_t(index)] : -1;
}

// Ignores both flags and only reloads the mission's state; the coins are paid in ClaimMission.
void DailyMissionManager::GrantMissionReward(int missionIndex, bool, bool) { SetMissionProgress(missionIndex); }

// Takes a slot number; an empty slot gives -1, which ClaimMission turns away.
void DailyMissionManager::TestClass(int index) { ClaimMission(SlotMission(index)); }

// Pays a complete mission once: a second press of a claim button, however it comes, pays nothing.
void DailyMissionManager::ClaimMission(int missionIndex) {
    if (!InPool(missionIndex)) return;
    const std::string collectedKey = Indexed("missionRewardCollected_", missionIndex);
    // The stored key decides, not the flag in memory. It is set below in the same call as the
    // payment, so the next press stops here.
    if (GameData::GetBool(collectedKey) || !OGMissionsDatas[size_t(missionIndex)].isMissionCompleted) return;
    GameData::SetTotalCoins(GameData::GetTotalCoins() + float(OGMissionsDatas[size_t(missionIndex)].rewardCoinCount));
    GameData::SetBool(collectedKey, true);
    // Reloads the mission so that the flag in memory agrees with the key just stored.
    SetMissionProgress(missionIndex);
}

void DailyMissionManager::ClaimButtonIndex(int index) { Prefs::SetInt(Indexed("Claimed", index), 1); }

void DailyMissionManager::checkClaimActive() {
    NotificationIndex = 0;
    // Each visible claim button adds one. The marker goes out only when none is left;
    // AssignMissionData is what lights it.
    for (const auto& button : claimBtn) NotificationIndex += button && button->activeSelf();
    if (NotificationIndex == 0) SetShown(notifyImg, false);
}

void DailyMissionManager::OnAdWatched(int adCallbackIndex) {
    if (adCallbackIndex >= 0 && adCallbackIndex < kSlots && RewardedAdController::instance) {
        // The menu may be gone by the time the ad calls back, so the callback tests a Ref before
        // using the manager.
        const engine::Ref<DailyMissionManager> self(this);
        RewardedAdController::instance->ShowAd([self, adCallbackIndex] {
            if (!self) return;
            if (adCallbackIndex == 0) self->buttonOneAd();
            else if (adCallbackIndex == 1) self->buttonTwoAd();
            else self->buttonThreeAd();
        });
    }
    // Runs as soon as ShowAd returns, and also when the index is out of range or there is no ad
    // controller.
    AssignCurrentMissionData();
}

void DailyMissionManager::SkipRewarded(int slot) {
    const int j = SlotMission(slot);
    if (!InPool(j)) return;
    // Completes the mission without paying it. Only the completed flag is stored; the collected
    // flag is set in memory alone, and the refresh reads it back from Prefs. A mission not yet
    // paid can therefore still be claimed.
    OGMissionsDatas[size_t(j)].isMissionCompleted = true;
    OGMissionsDatas[size_t(j)].isMissionRewardCollected = true;
    GameData::SetBool(Indexed("missionCompleted_", j), true);
    AssignCurrentMissionData();
}

int DailyMissionManager::SlotMission(int slot) const {
    // Gives -1 for a slot that is out of range or has no UI; callers pass the result through
    // InPool.
    if (slot < 0 || slot >= kSlots || !missionUIDatas[size_t(slot)]) return -1;
    return missionUIDatas[size_t(slot)]->missionData.MissionIndex;
}

}  // namespace game
