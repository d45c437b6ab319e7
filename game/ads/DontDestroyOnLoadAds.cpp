/*
 * Marks its own object, as it awakes, to outlive scene changes.
 */
#include "game/ads/DontDestroyOnLoadAds.h"

#include "engine/core/GameObject.h"

namespace game {

void DontDestroyOnLoadAds::awake() { engine::GameObject::dontDestroyOnLoad(gameObject()); }

}  // namespace game
