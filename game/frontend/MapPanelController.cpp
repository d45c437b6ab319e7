/*
 * Lets the player browse environments and pick a mission. `currentMapIndex` is the environment
 * being looked at, while `GameData` holds the map and mission chosen for play. `DisplayMap` writes
 * the texts, progress and lock of the first, and `Mapbgchange` shows its backdrop and copies the
 * index into `GameData`. The steps after that read the map back through `CurrentMap()`, so they
 * have to follow `Mapbgchange`. Mission buttons and star rows lie in flat lists of eight per map,
 * at map * 8 + mission, with missions counted from 0.
 */
#include "game/frontend/MapPanelController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/frontend/EnvironmentLighting.h"
#include "game/frontend/MenuPanelController.h"
#include "game/state/GameData.h"

namespace game {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Accepts null, and leaves an object alone that is already in the wanted state.
void Show(engine::GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

// Parts of a button are found by position: child 0 is shown while it is selected and child 4 while
// its mission is locked, so their order in the button matters. A child that isn't there gives
// null, which `Show` accepts.
engine::GameObject* Child(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().child(index)->gameObject();
}

}  // namespace

int MapPanelController::CurrentMap() const {
    return std::clamp(GameData::GetCurrentMapIndex(), 0, GameData::totalMaps - 1);
}

// A count, not an index, which is why callers subtract 1.
int MapPanelController::HighestUnlocked() const { return GameData::GetTotalMissionsUnlockedPerMap(CurrentMap()); }

void MapPanelController::onEnable() {
    TotalMapsUnlocked = GameData::GetTotalMapsUnlocked();
    if (MenuPanelController::Agent) currentMapIndex = MenuPanelController::Agent->currentMapIndex;
    mapNames = GameData::mapNames;
    mapInfo = GameData::mapInfoText;
    DisplayMap();
    Mapbgchange();
    const int u = HighestUnlocked();
    if (scrollRect && size_t(CurrentMap()) < contents.size() && contents[size_t(CurrentMap())])
        scrollRect->content = contents[size_t(CurrentMap())]->getComponent<engine::ui::RectTransform>();
    // Selects the newest open mission: with 3 open on map 1 this is button 1 * 8 + 3 - 1 = 10,
    // which is mission 2 of that map.
    LevelSelect(CurrentMap() * 8 + u - 1);
    LockedLevels();
    StarsActive();
    currentLevel(u - 1);
    DisplaySelectedLevel(u - 1);
}

void MapPanelController::start() {
    swipe.buttonsAreNoSwipes = true;
    const int u = HighestUnlocked();
    if (scrollRect && size_t(CurrentMap()) < contents.size() && contents[size_t(CurrentMap())])
        scrollRect->content = contents[size_t(CurrentMap())]->getComponent<engine::ui::RectTransform>();
    currentLevel(u - 1);
    LevelSelect(CurrentMap() * 8 + u - 1);
    DisplaySelectedLevel(u - 1);
}

void MapPanelController::update() { swipe.Browse(*this); }

void MapPanelController::ShowEnvironment() {
    DisplayMap();
    Mapbgchange();
    const int u = HighestUnlocked();
    LevelSelect(CurrentMap() * 8 + u - 1);
    currentLevel(u - 1);
    LockedLevels();
    StarsActive();
    DisplaySelectedLevel(u - 1);
}

void MapPanelController::NextMap() {
    // Wraps at the end: with three names, 2 is followed by 0.
    currentMapIndex = currentMapIndex + 1 >= int(mapNames.size()) ? 0 : currentMapIndex + 1;
    ShowEnvironment();
}

void MapPanelController::PreviousMap() {
    // Wraps the other way, from 0 to the last name.
    currentMapIndex = currentMapIndex - 1 < 0 ? int(mapNames.size()) - 1 : currentMapIndex - 1;
    ShowEnvironment();
}

void MapPanelController::SetPlayable(bool on) {
    if (!PlayButton) return;
    if (auto* button = PlayButton->getComponent<engine::ui::Button>()) button->setInteractable(on);
}

void MapPanelController::DisplayMap() {
    const int m = std::clamp(currentMapIndex, 0, GameData::totalMaps - 1);
    if (mapHeader) mapHeader->setText(mapNames[size_t(m)]);
    if (CenterMapName) CenterMapName->setText(Upper(mapNames[size_t(m)]));
    if (mapBG && size_t(m) < mapBGSprites.size()) mapBG->sprite = mapBGSprites[size_t(m)];
    if (mapInfoText) mapInfoText->setText(mapInfo[size_t(m)]);
    // The newest open mission is not counted, so 5 open ones fill 4 parts of the bar. With none
    // open the value is negative, hence the clamp for the text below.
    const float fill = float(GameData::GetTotalMissionsUnlockedPerMap(m) - 1) / float(GameData::totalMissionsPerMap);
    if (mapProgress) mapProgress->setFillAmount(fill);
    if (mapProgressPercent)
        mapProgressPercent->setText(MenuPanelController::ProgressText(std::clamp(fill, 0.0f, 1.0f)));
    // The star rule: enough stars in all open the snowy mountains, whichever environment is shown.
    if (size_t(m) < StarsRquired.size() && GameData::GetTotalStars() >= StarsRquired[size_t(m)])
        GameData::SetMapLockStatus(1);
    Show(PlayButton.get(), true);
    // Read after the star rule, so a map it has just opened shows without its lock at once.
    const bool locked = GameData::GetMapLockStatus(m) == 0;
    // Play is only switched off here; switching it on is left to `currentLevel`.
    if (locked) SetPlayable(false);
    Show(mapLock.get(), locked);
    if (MenuPanelController::Agent) {
        // Hands the clamped index to the menu before it redraws, so both panels show the same
        // environment.
        MenuPanelController::Agent->currentMapIndex = m;
        MenuPanelController::Agent->DisplayMap();
    }
}

void MapPanelController::Resetmaps() {
    for (auto& backdrop : MapBG) Show(backdrop.get(), false);
    for (auto& list : levelScroll) Show(list.get(), false);
}

void MapPanelController::Mapbgchange() {
    Resetmaps();
    if (size_t(currentMapIndex) < MapBG.size()) Show(MapBG[size_t(currentMapIndex)].get(), true);
    for (int k = 0; k < int(MapBG.size()) && k < GameData::totalMaps; ++k) {
        // After the reset only the backdrop shown above is active, so the rest of the loop runs
        // for that map. If the index has no backdrop, nothing runs and `GameData` keeps its
        // earlier map.
        if (!MapBG[size_t(k)] || !MapBG[size_t(k)]->activeSelf()) continue;
        if (scrollRect && size_t(k) < contents.size() && contents[size_t(k)])
            scrollRect->content = contents[size_t(k)]->getComponent<engine::ui::RectTransform>();
        if (size_t(k) < levelScroll.size()) Show(levelScroll[size_t(k)].get(), true);
        EnvironmentLighting::ApplyMap(k);
        // From here on `CurrentMap()` answers with the new map.
        GameData::SetCurrentMapIndex(k);
    }
}

void MapPanelController::ResetLVLPosition() {
    for (auto& button : newLevels) {
        if (!button) continue;
        if (auto* rect = button->getComponent<engine::ui::RectTransform>()) rect->scale = engine::Vec2(1);
        Show(Child(button.get(), 0), false);
    }
}

void MapPanelController::LevelSelect(int index) {
    // Clearing all buttons first means an index out of range leaves none selected, such as the -1
    // that map 0 gives with no mission open.
    ResetLVLPosition();
    if (index < 0 || index >= int(newLevels.size()) || !newLevels[size_t(index)]) return;
    engine::GameObject* button = newLevels[size_t(index)].get();
    if (auto* rect = button->getComponent<engine::ui::RectTransform>()) rect->scale = engine::Vec2(1.1f);
    Show(Child(button, 0), true);
}

void MapPanelController::currentLevel(int index) {
    // A locked mission turns play off and is not stored, so `GameData` keeps the mission chosen
    // before.
    if (GameData::GetMissionLockStatus(CurrentMap(), index) == 0) {
        SetPlayable(false);
        return;
    }
    SetPlayable(true);
    GameData::SetCurrentMissionIndex(index);
}

void MapPanelController::OnMissionButton(int index) {
    LevelSelect(index);
    // `index` counts across all maps: button 13 is mission 13 % 8 = 5. The map comes from
    // `CurrentMap()`, whose list is the one on show.
    currentLevel(index % 8);
}

void MapPanelController::LockedLevels() {
    const int map = CurrentMap();
    for (int i = 0; i < int(newLevels.size()); ++i) {
        // The current map's locks are written to the buttons of every map, so this has to run
        // again after each change of map. A status other than 0 or 1 leaves the mark as it was.
        const int status = GameData::GetMissionLockStatus(map, i % 8);
        if (status == 0) Show(Child(newLevels[size_t(i)].get(), 4), true);
        else if (status == 1) Show(Child(newLevels[size_t(i)].get(), 4), false);
    }
}

void MapPanelController::StarsActive() {
    for (int map = 0; map < GameData::totalMaps; ++map)
        for (int mission = 0; mission < 8; ++mission) {
            // The mission comes first here, unlike in `GetMissionLockStatus`, where the map does.
            // With 2 stars, images 0 and 1 get the active look and image 2 the disabled one.
            const int s = GameData::GetCurrentMissionStars(mission, map);
            const int i = map * 8 + mission;
            if (i >= int(StarImage.size()) || !StarImage[size_t(i)]) continue;
            for (int k = 0; k < 3; ++k) {
                engine::GameObject* star = Child(StarImage[size_t(i)].get(), k);
                auto* image = star ? star->getComponent<engine::ui::Image>() : nullptr;
                if (!image) continue;
                const bool earned = k < s;
                image->sprite = earned ? ActiveStar : DisabledStar;
                image->color = earned ? ActiveStarTint : DisabledStarTint;
            }
        }
}

void MapPanelController::DisplaySelectedLevel(int levelIndex) {
    if (!scrollRect) return;
    float position;
    // 1 is the top of the list and 0 its bottom: missions 0 to 3 show the top, 4 to 6 a place
    // below the middle, 7 and 8 the end. Any other index, such as -1, leaves the list where it is.
    // The scroll content must already be the current map's list.
    if (levelIndex >= 0 && levelIndex <= 3) position = 1;
    else if (levelIndex >= 4 && levelIndex <= 6) position = 0.4f;
    else if (levelIndex == 7 || levelIndex == 8) position = 0;
    else return;
    scrollRect->setInertia(false);
    scrollRect->setVerticalNormalizedPosition(position);
    scrollRect->setInertia(true);
}

}  // namespace game
