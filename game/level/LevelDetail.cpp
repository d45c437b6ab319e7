#include "game/level/LevelDetail.h"

namespace game {

engine::Ref<LevelDetail> LevelDetail::Agent;

void LevelDetail::awake() { Agent = this; }

}  // namespace game
