/*
 * Runs the reward calendar: it shows the entry whose turn it is, pays its reward on a click and
 * closes the panel afterwards. The stored day index and one collected flag per entry outlive a
 * run, and labels and tints are drawn from them. Opening the calendar lights the current entry, if
 * still uncollected, and sets currentDayIndex without paying. The claim then pays, PostRewarding()
 * sets the flag, and a chain of timed calls hides the panel and lifts the barrier.
 */
#include "game/daily/DailyBonusManager.h"

#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

namespace game {

using engine::Prefs;

namespace {

constexpr const char* kCurrentIndexKey = "CurrentRewardDayIndex";
constexpr int kLastEntry = 6;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void SetStatus(const DailyRewardsData& entry, const std::string& text) {
    if (entry.rewardStatusText) entry.rewardStatusText->setText(text);
}

}  // namespace

void DailyBonusManager::start() {
    // The reset must come before UpdateUI(), which paints from the flags it clears.
    if (!GameData::IsGameStarted()) SetPlayerPrefData();
    UpdateUI();
    CheckForLockedBicycle();
    ShowMarkerForWaitingReward();
}

void DailyBonusManager::onApplicationQuit() { SetPlayerPrefData(); }

void DailyBonusManager::OpenCalendar() {
    SetShown(dailyBonusRewardPanel, true);
    ShowCurrentReward();
}

void DailyBonusManager::ShowCurrentReward() {
    const int d = Prefs::GetInt(kCurrentIndexKey, 0);
    // Earlier days are tinted by position, not by flag, because SetPlayerPrefData() clears their
    // flags; with d = 3, entries 0, 1 and 2 are tinted.
    for (int i = 0; i < d && InRange(i); ++i) SetShown(rewardDatas[size_t(i)].tint, true);
    if (!InRange(d)) return;
    // Granting hides the close button until a claim, and a collected entry can no longer be
    // claimed, so it must not go that way.
    if (Collected(d)) SetShown(rewardDatas[size_t(d)].tint, true);
    else GrantRewardForToday(d);
}

void DailyBonusManager::GrantRewardForToday(int index) {
    if (!InRange(index)) {
        engine::Debug::logWarning("DailyBonusManager: no calendar entry " + std::to_string(index) + " to highlight");
        return;
    }
    // The first day opens a new week: last week's entries are waiting again.
    if (index == 0) {
        for (int i = 0; i < int(rewardDatas.size()); ++i) GameData::SetBool(CollectedKey(i), false);
        UpdateUI();
    }
    currentDayIndex = index;
    Prefs::SetInt(kCurrentIndexKey, index);
    // Clears the last highlight wherever it was; for index 2, entries 0 and 1 get the tint and
    // only entry 2 is lit afterwards.
    for (int i = 0; i < int(rewardDatas.size()); ++i) {
        const DailyRewardsData& entry = rewardDatas[size_t(i)];
        SetShown(entry.highLightObj, false);
        SetShown(entry.RewardGlow, false);
        if (i < index) SetShown(entry.tint, true);
    }
    const DailyRewardsData& today = rewardDatas[size_t(index)];
    SetShown(today.RewardGlow, true);
    SetShown(today.highLightObj, true);
    if (today.collectrewardAnim) today.collectrewardAnim->play();
    SetShown(closeButton, false);
}

void DailyBonusManager::OnHighLightButton(int rewardIndex) {
    // The claim button hides itself on a claim; this also holds for a click that slips through.
    if (!InRange(currentDayIndex) || Collected(currentDayIndex)) return;
    const int amount = rewardDatas[size_t(currentDayIndex)].amount;
    // rewardIndex selects the kind of reward, not the day; the day and the amount come from
    // currentDayIndex.
    switch (DailyRewardsType(rewardIndex)) {
        case DailyRewardsType::bikes:
            GameData::SetBicycleLockStatus(cycleIndex);
            bicycleUnlocked.emit(cycleIndex);
            break;
        case DailyRewardsType::coins: GameData::SetTotalCoins(GameData::GetTotalCoins() + float(amount)); break;
        case DailyRewardsType::gems: GameData::SetTotalGems(GameData::GetTotalGems() + float(amount)); break;
    }
    PostRewarding(currentDayIndex);
}

void DailyBonusManager::PostRewarding(int index) {
    if (!InRange(index)) return;
    const DailyRewardsData& entry = rewardDatas[size_t(index)];
    SetShown(entry.highLightObj, false);
    SetShown(entry.RewardGlow, false);
    if (entry.collectrewardAnim) entry.collectrewardAnim->pause();
    SetShown(closeButton, true);
    SetShown(entry.sparklePS, false);
    SetStatus(entry, "CLAIMED");
    SetShown(entry.tint, true);
    // From here on OnHighLightButton() ignores further clicks, so the second before the panel
    // closes cannot pay twice.
    GameData::SetBool(CollectedKey(index), true);
    invoke("DisableDailyReward", 1.0f, [this] { DisableDailyReward(); });
}

void DailyBonusManager::DisableDailyReward() {
    // The barrier stays up until ActivateDailyMissionPanel() runs: with isDBRPanelActive set that
    // is half a second later, about 1.5 seconds after the claim.
    SetShown(barrierPanel, true);
    SetShown(dailyBonusRewardPanel, false);
    OnCloseButton();
}

void DailyBonusManager::OnCloseButton() {
    if (isDBRPanelActive) invoke("ActivateDailyMissionPanel", 0.5f, [this] { ActivateDailyMissionPanel(); });
    else ActivateDailyMissionPanel();  // no new day to wait for: the menu is free at once
}

void DailyBonusManager::ActivateDailyMissionPanel() { SetShown(barrierPanel, false); }

bool DailyBonusManager::IsDailyRewardOver() const {
    for (int i = 0; i < int(rewardDatas.size()); ++i)
        if (!Collected(i)) return false;
    return true;
}

void DailyBonusManager::CheckForLockedBicycle() {
    // Takes the lowest index whose status is 0; if there is none, cycleIndex keeps its value.
    for (int b = 0; b < bicycleModels; ++b)
        if (GameData::GetBicycleLockStatus(b) == 0) {
            cycleIndex = b;
            return;
        }
}

void DailyBonusManager::UpdateUI() {
    for (int i = 0; i < int(rewardDatas.size()); ++i) {
        const DailyRewardsData& entry = rewardDatas[size_t(i)];
        const bool collected = Collected(i);
        SetStatus(entry, collected ? "CLAIMED" : "DAY " + std::to_string(entry.dayIndex));
        SetShown(entry.tint, collected);
        SetShown(entry.sparklePS, !collected);
    }
}

// The current entry keeps its flag, so that a reward collected today cannot be collected again
// after a restart; the rest of the week reads as waiting, as the calendar shows it.
void DailyBonusManager::SetPlayerPrefData() {
    const int current = Prefs::GetInt(kCurrentIndexKey, 0);
    // Above 6 the week is over: with a stored 7 the flags, the index and current_day are deleted,
    // so the index reads as 0 again. A stored 6 is still the last day and only has the other
    // entries' flags cleared.
    if (current > kLastEntry) {
        GameData::IsGameStarted(false);
        for (int i = 0; i < int(rewardDatas.size()); ++i) Prefs::DeleteKey(CollectedKey(i));
        Prefs::DeleteKey(kCurrentIndexKey);
        Prefs::DeleteKey("current_day");
        return;
    }
    for (int i = 0; i < int(rewardDatas.size()); ++i)
        if (i != current) GameData::SetBool(CollectedKey(i), false);
}

bool DailyBonusManager::Collected(int index) const { return GameData::GetBool(CollectedKey(index)); }

// A day was handed to the calendar and its entry is still to be collected.
void DailyBonusManager::ShowMarkerForWaitingReward() {
    // Without the HasKey() test, the default of 0 would make a profile with no stored day look
    // like a waiting first day.
    const bool waiting = Prefs::HasKey(kCurrentIndexKey) && !Collected(Prefs::GetInt(kCurrentIndexKey, 0));
    SetShown(NotificationImg, waiting);
}

}  // namespace game
