#pragma once
// The look of the garage and the rider panel, built alike: at the top left the type's header
// between two arrows with a dot per type; along the bottom a strip of tiles (picture, name, a
// price badge over a dimmed picture while locked, "OWNED" or "EQUIPPED" once bought) with a row
// per type; at the right the stat card with the name, the description, three rating bars and the
// buy/equip button beside the advert (and try) buttons. The controllers are wired by the caller.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/IconFactory.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class UiBuilder;
}  // namespace engine::ui

namespace game::ShopScreen {

// What one shop panel shows: its name, its types and ratings, and its bottom row.
struct Layout {
    std::string name;                    // the panel's object name, which prefixes its parts
    std::vector<int> typeSizes;          // tiles per type
    std::array<std::string, 3> ratings;  // the bars' captions
    bool withTry = false;
    std::string secondaryCaption;  // the bottom row's left button
    std::string continueCaption;   // and its right one
};

struct Tile {
    engine::GameObject* face = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Text* name = nullptr;
    engine::GameObject* glow = nullptr;
    engine::GameObject* locked = nullptr;  // the price badge over a dimmed picture
    engine::ui::Text* price = nullptr;     // its first child is the currency icon
    engine::GameObject* owned = nullptr;
    engine::GameObject* equipped = nullptr;
    engine::ui::Button* button = nullptr;
};

struct Built {
    engine::GameObject* panel = nullptr;
    engine::ui::Text* header = nullptr;
    engine::ui::Button* previous = nullptr;
    engine::ui::Button* next = nullptr;
    std::vector<engine::GameObject*> typeRows;
    std::vector<engine::ui::Image*> marks;  // one per type; only the shown type's is visible
    std::vector<Tile> tiles;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* description = nullptr;
    std::array<engine::ui::Image*, 3> bars{};
    std::array<engine::ui::Text*, 3> barTexts{};
    engine::ui::Button* statButton = nullptr;
    engine::GameObject* buy = nullptr;
    engine::ui::Text* buyPrice = nullptr;
    engine::ui::Image* buyIcon = nullptr;
    engine::GameObject* equip = nullptr;
    engine::GameObject* equipped = nullptr;
    engine::ui::Button* advert = nullptr;
    engine::ui::Text* advertCount = nullptr;
    engine::ui::Button* tryButton = nullptr;
    engine::ui::Button* secondary = nullptr;
    engine::ui::Button* continueButton = nullptr;
};

// Builds the panel, hidden, under `canvas`.
Built Build(engine::ui::UiBuilder& ui, engine::Transform& canvas, const Layout& layout);

struct Popup {
    engine::GameObject* canvas = nullptr;  // hidden until shown
    engine::ui::Button* close = nullptr;
    engine::ui::Button* action = nullptr;
};
// A short pop-up over a dimmed screen: a title, a line of text, a close button and one action.
Popup BuildPopup(engine::ui::UiBuilder& ui, const std::string& name, const std::string& title, const std::string& text,
                 const std::string& actionCaption, engine::ui::Icon actionIcon);

}  // namespace game::ShopScreen
