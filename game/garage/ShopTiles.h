#pragma once
// The pieces the bicycle and rider shops share: showing and sizing their tiles, filling a rating
// bar, reading lists safely, the pop-up sound and the watched-advert count of an item.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game::ShopTiles {

void Show(const engine::Ref<engine::GameObject>& object, bool on);

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

int ValueAt(const std::vector<int>& values, int index);

// A tile in a laid-out row takes its size from its layout element.
void Size(engine::GameObject* tile, engine::Vec2 size);

void Fill(engine::ui::Image* bar, engine::ui::Text* text, int rating);

void PlayPopupSound();

struct AdvertCount {
    int watched = 0;
    int required = 0;
    bool enough() const { return watched >= required; }
};

// The adverts watched towards unlocking item `index` of the shop `item`, and those it needs.
AdvertCount Adverts(const std::string& item, int index);
// The same after counting one more.
AdvertCount WatchOneMore(const std::string& item, int index);

}  // namespace game::ShopTiles
