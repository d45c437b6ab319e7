/*
 * Fills three slots with missions from a pool, pays their rewards and draws new ones. On opening,
 * onEnable loads the counters if needed, reads the chosen pool indices into temprand and calls
 * PopUpOpen, which draws each slot and marks the missions that have reached their target.
 * GrantReward pays by those marks, so a mission must have been drawn as complete before it can be
 * collected; SkipMission pays first and marks afterwards. ShuffleList changes the choice and the
 * stored state but draws nothing, so PopUpOpen has to follow it.
 */
#include "game/daily/DailyMissionPopUp.h"

#include <charconv>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/state/GameData.h"

namespace game {

namespace {

const engine::Color kCompletedTint{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

std::string Shortest(float value) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// Accepts null, so it can wrap Child directly: a slot without that child is passed over instead of
// crashing.
template <class T>
T* Part(engine::GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

// The counters are read before the first opening is drawn, so it shows them.
void DailyMissionPopUp::start() { LoadCounters(); }

// The flag covers an opening that comes before start. The three choices are read from GameData at
// every opening, as the store and not temprand is what lasts.
void DailyMissionPopUp::onEnable() {
    if (!countersLoaded_) LoadCounters();
    temprand[0] = GameData::GetDMission1();
    temprand[1] = GameData::GetDMission2();
    temprand[2] = GameData::GetDMission3();
    PopUpOpen();
}

// Pool missions 0, 2 and 5 take their progress from race counters; the others keep the value they
// have in missionDatas. A pool too short for one of these indices just skips it. Paid marks come
// back from the store for the whole pool, not only for the missions on offer.
void DailyMissionPopUp::LoadCounters() {
    countersLoaded_ = true;
    const int counters[][2] = {{0, GameData::GetRacesFinished()},
                               {2, GameData::GetRaceFinished_NoDie()},
                               {5, GameData::GetRacesFinished_NoDie3()}};
    for (const auto& [mission, count] : counters)
        if (InPool(mission)) missionDatas[size_t(mission)].CurrentMissionProgress = float(count);
    for (int m = 0; m < int(missionDatas.size()); ++m)
        missionDatas[size_t(m)].isRewardCollected = GameData::GetBool(CollectedKey(m));
}

// The slot must be within 0 to kSlots - 1, as it isn't checked here. A missing holder or too few
// children gives null, which callers test.
engine::GameObject* DailyMissionPopUp::Child(int slot, int position) const {
    engine::GameObject* holder = dailymissions[size_t(slot)].get();
    if (!holder || position >= holder->transform().childCount()) return nullptr;
    return &holder->transform().child(position)->gameObject();
}

void DailyMissionPopUp::PopUpOpen() {
    for (int i = 0; i < kSlots; ++i) {
        const int m = temprand[size_t(i)];
        // A stored index outside the pool leaves the slot as it was drawn before.
        if (!InPool(m)) continue;
        DailyMissionData& mission = missionDatas[size_t(m)];
        if (auto* text = Part<engine::ui::Text>(Child(i, kDescription))) text->setText(mission.MissionDiscriptions);
        if (auto* text = Part<engine::ui::Text>(Child(i, kReward)))
            text->setText(std::to_string(mission.MissionRewards));
        if (MissionProgressText[size_t(i)])
            MissionProgressText[size_t(i)]->setText(Shortest(mission.CurrentMissionProgress) + "/" +
                                                    Shortest(mission.MissionProgress));
        // Both values are floats, so 2 of 5 gives 0.4 rather than an integer 0.
        const float fill = mission.CurrentMissionProgress / mission.MissionProgress;
        if (ProgressFillAmount[size_t(i)]) ProgressFillAmount[size_t(i)]->setFillAmount(fill);
        if (TextProgressFill[size_t(i)]) TextProgressFill[size_t(i)]->setFillAmount(fill);
        // The mark is tested as well as the progress because a skipped mission is complete while
        // its counter may still be below the target.
        if (mission.CurrentMissionProgress >= mission.MissionProgress || mission.isMissionCompleted) {
            ShowComplete(i, m);
        } else {
            // Undoes what ShowComplete did to the slot's look, since the slot may have shown a
            // finished mission before a new one was drawn into it.
            if (auto* done = Child(i, kCompleted)) done->setActive(false);
            if (auto* open = Child(i, kOpenControl)) open->setActive(true);
            if (auto* frame = Part<engine::ui::Image>(Child(i, kFrame))) frame->color = MissionBlackBG;
            if (auto* background = Part<engine::ui::Image>(Child(i, kBackground))) background->color = {1, 1, 1, 1};
        }
        // As an unsigned value a negative type becomes huge, so the single size test below rejects
        // it too.
        const size_t type = size_t(mission.MissionTypeInt);
        if (MissionImage[size_t(i)] && type < MissionTypeImage.size()) {
            MissionImage[size_t(i)]->sprite = MissionTypeImage[type];
            engine::ui::UiBuilder::rect(MissionImage[size_t(i)]->gameObject()).sizeDelta = MissionTypeImage[type].size;
        }
    }
}

// Sets the mark as well as the look: GrantReward pays by isMissionCompleted, not by progress.
void DailyMissionPopUp::ShowComplete(int slot, int mission) {
    if (auto* done = Child(slot, kCompleted)) done->setActive(true);
    if (auto* open = Child(slot, kOpenControl)) open->setActive(false);
    if (auto* frame = Part<engine::ui::Image>(Child(slot, kFrame))) frame->color = MissionCompletedBG;
    if (auto* background = Part<engine::ui::Image>(Child(slot, kBackground))) background->color = kCompletedTint;
    missionDatas[size_t(mission)].isMissionCompleted = true;
}

// Works on a copy, walking forward: with four entries, place 0 swaps with one of 0 to 3, place 1
// with one of 1 to 3, place 2 with one of 2 to 3. It relies on Range leaving out its upper bound,
// as place n is past the end. Lists of none or one come back unchanged.
std::vector<int> DailyMissionPopUp::Shuffle_(const std::vector<int>& list) {
    std::vector<int> copy = list;
    const int n = int(copy.size());
    for (int i = 1; i <= n - 1; ++i) std::swap(copy[size_t(i - 1)], copy[size_t(engine::Random::Range(i - 1, n))]);
    return copy;
}

void DailyMissionPopUp::ShuffleList() {
    for (int j = 0; j < int(missionDatas.size()); ++j) {
        tempIndex.push_back(j);
        // Cleared for the whole pool, in memory and in the store, or a mission drawn again would
        // count as already paid.
        missionDatas[size_t(j)].isRewardCollected = false;
        missionDatas[size_t(j)].isMissionCompleted = false;
        engine::Prefs::DeleteKey(CollectedKey(j));
    }
    tempIndex = Shuffle_(tempIndex);
    for (int i = 0; i < kSlots && i < int(tempIndex.size()); ++i) temprand[size_t(i)] = tempIndex[size_t(i)];
    // Stored so that the next onEnable reads back the same three.
    GameData::SetDMission1(temprand[0]);
    GameData::SetDMission2(temprand[1]);
    GameData::SetDMission3(temprand[2]);
    ResetMissionProgress();
}

// With isSkip, index is a slot, not a pool index, and only that slot is paid, complete or not.
// Otherwise index is ignored and each completed mission on offer is paid.
void DailyMissionPopUp::GrantReward(bool isSkip, int index) {
    auto pay = [this](int m) {
        if (!InPool(m) || missionDatas[size_t(m)].isRewardCollected) return;
        // Marked in memory and in the store before the coins are added, so a second call returns
        // early: 100 coins and a reward of 50 make 150 once.
        missionDatas[size_t(m)].isRewardCollected = true;
        GameData::SetBool(CollectedKey(m), true);
        GameData::SetTotalCoins(GameData::GetTotalCoins() + float(missionDatas[size_t(m)].MissionRewards));
    };
    if (isSkip) {
        if (index >= 0 && index < kSlots) pay(temprand[size_t(index)]);
    } else {
        for (int i = 0; i < kSlots; ++i) {
            const int m = temprand[size_t(i)];
            if (InPool(m) && missionDatas[size_t(m)].isMissionCompleted) pay(m);
        }
    }
}

// Shows the target as reached, such as "5/5", without changing CurrentMissionProgress. The mark
// set by ShowComplete is what keeps the slot complete at the next PopUpOpen.
void DailyMissionPopUp::SkipMission(int index) {
    if (index < 0 || index >= kSlots || !InPool(temprand[size_t(index)])) return;
    const int m = temprand[size_t(index)];
    GrantReward(true, index);
    const DailyMissionData& mission = missionDatas[size_t(m)];
    if (MissionProgressText[size_t(index)])
        MissionProgressText[size_t(index)]->setText(Shortest(mission.MissionProgress) + "/" +
                                                    Shortest(mission.MissionProgress));
    if (ProgressFillAmount[size_t(index)]) ProgressFillAmount[size_t(index)]->setFillAmount(1);
    if (TextProgressFill[size_t(index)]) TextProgressFill[size_t(index)]->setFillAmount(1);
    ShowComplete(index, m);
}

// Zeroes the GameData statistics themselves, among them the three that LoadCounters reads.
void DailyMissionPopUp::ResetMissionProgress() {
    GameData::SetRacesFinished(0);
    GameData::SetRaceFinished_NoDie(0);
    GameData::SetRacesFinished_NoDie3(0);
    GameData::SetBackFlipsPerformed(0);
    GameData::SetFrontFlipsPerformed(0);
    GameData::SetRightFlipsPerformed(0);
    GameData::SetLeftFlipsPerformed(0);
}

}  // namespace game
