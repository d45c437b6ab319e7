/*
 * Hides every rider model and then shows one, its index read from the saved game data.
 * `CharacterPanel` reaches it through `Agent` to preview a rider and to return to the equipped
 * one.
 */
#include "game/garage/CharacterList.h"

#include "game/state/GameData.h"

namespace game {

void CharacterList::onEnable() {
    Agent = this;
    CharacterEquipped();
}

void CharacterList::CharacterEquipped() { ShowOnly(GameData::GetCurrentEquipedCharacterIndex()); }

void CharacterList::CharacterSelected() { ShowOnly(GameData::GetCurrentCharacterIndex()); }

void CharacterList::ShowOnly(int rider) {
    for (auto& model : Characters)
        if (model && model->activeSelf()) model->setActive(false);
    // Tested after the hiding, so an index without a model leaves the stand empty.
    if (rider < 0 || rider >= int(Characters.size()) || !Characters[size_t(rider)]) return;
    engine::GameObject& shown = *Characters[size_t(rider)];
    shown.setActive(true);
    // Clears any offset or turn the model had, so each rider stands in the same place.
    shown.transform().setLocalPosition(engine::Vec3(0));
    shown.transform().setLocalRotation(engine::rotation::angleAxis(kTurn, engine::Vec3(0, 1, 0)));
}

}  // namespace game
