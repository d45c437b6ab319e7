#include "game/level/LevelDetail.h"

namespace game {

engine::Ref<LevelDetail> LevelDetail::Agent;

void LevelDetail::awake() { Agent = this; }

void LevelDetail::onEnable() { Agent = this; }

// A hidden level is not the current one: nothing reads its path while no level is on show.
void LevelDetail::onDisable() {
    if (Agent.get() == this) Agent = nullptr;
}

}  // namespace game
