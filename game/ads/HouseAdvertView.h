#pragma once
// Draws the house adverts: the full-screen advert (a promotion of the game's own content, the
// countdown, a bar running down with it and a close button) while one is up, and the banner strip
// at the bottom of the screen while the banner controller says it is visible. It sits on the
// advertising scene object, so it survives scene changes with the controllers, and draws over
// every other screen. The close button closes interstitial and app-open adverts early; on a
// rewarded advert it stays disabled, since the reward is for watching to the end.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class HouseAdvertView : public engine::Component {
public:
    static constexpr int sortOrder = 1000;  // above every screen of the game

    // Frames the view waits before it builds its panels, unless an advert or the banner needs
    // them sooner.
    static constexpr int kFirstFrames = 2;

    void update() override;

    // What the countdown line reads for an advert of this kind with `secondsLeft` to go.
    static std::string countdownText(bool rewarded, float secondsLeft);

private:
    void build();
    void buildAdvert(engine::GameObject& canvas);
    void buildBanner(engine::GameObject& canvas);
    void showPromotion(int index);

    engine::GameObject* panel_ = nullptr;
    engine::GameObject* banner_ = nullptr;
    engine::ui::Text* kindText_ = nullptr;
    engine::ui::Text* headline_ = nullptr;
    engine::ui::Text* body_ = nullptr;
    engine::ui::Image* promoIcon_ = nullptr;
    engine::ui::Text* countdown_ = nullptr;
    engine::ui::Image* timeFill_ = nullptr;
    engine::ui::Button* close_ = nullptr;
    float shownFor_ = 1;  // the countdown's length when the advert went up
    int shown_ = 0;       // adverts shown so far, to vary the promotion
};

}  // namespace game
