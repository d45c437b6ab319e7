/*
 * Null-tolerant helpers for tiles, rating bars and the pop-up sound, plus the advert counts.
 * Nothing is cached here: the counts are read from RewardedAdPreferences on each call, and only
 * WatchOneMore writes one back.
 */
#include "game/garage/ShopTiles.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MyAudioManager.h"
#include "game/state/RewardedAdPreferences.h"

namespace game::ShopTiles {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

// An index outside the list, -1 included, reads as 0.
int ValueAt(const std::vector<int>& values, int index) {
    return index >= 0 && index < int(values.size()) ? values[size_t(index)] : 0;
}

void Size(engine::GameObject* tile, engine::Vec2 size) {
    if (!tile) return;
    if (auto* rect = tile->getComponent<engine::ui::RectTransform>()) rect->sizeDelta = size;
    if (auto* element = tile->getComponent<engine::ui::LayoutElement>()) {
        element->preferredWidth = size.x;
        element->preferredHeight = size.y;
    }
}

// Ratings run on a scale of 100: 45 fills the bar to 0.45 and prints "45".
void Fill(engine::ui::Image* bar, engine::ui::Text* text, int rating) {
    if (bar) bar->setFillAmount(float(rating) / 100.0f);
    if (text) text->setText(std::to_string(rating));
}

void PlayPopupSound() {
    if (MyAudioManager* audio = MyAudioManager::instance.get()) audio->PlaySound("Popup", audio->UIAudioSource);
}

AdvertCount Adverts(const std::string& item, int index) {
    return {RewardedAdPreferences::GetWatchedAdsCount(item, index),
            RewardedAdPreferences::GetDefaultRequiredAdsCount(item, index)};
}

// The new count is stored before it is returned: 2 watched of 3 becomes {3, 3}, and enough() turns
// true.
AdvertCount WatchOneMore(const std::string& item, int index) {
    const int watched = RewardedAdPreferences::GetWatchedAdsCount(item, index) + 1;
    RewardedAdPreferences::SetWatchedAdsCount(item, index, watched);
    return {watched, RewardedAdPreferences::GetDefaultRequiredAdsCount(item, index)};
}

}  // namespace game::ShopTiles
