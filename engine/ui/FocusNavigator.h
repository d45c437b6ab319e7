#pragma once
// Keyboard and game-controller use of the buttons on screen: Tab or the down arrow (a controller's
// pad, or its stick pushed down) moves a visible focus ring to the next button in reading order
// (top to bottom, then left to right), Shift+Tab or the up arrow to the one before, and Return or
// Space (a controller's A) presses the focused button. Only buttons that are shown, can be pressed and are not cut off by a scroll view take
// the focus, and only those of the top-most canvas that has any, so an open pop-up keeps the
// focus to itself. The ring shows from the first key press and hides when the pointer is used.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Button;
class Image;

class FocusNavigator : public Component {
public:
    static constexpr int kRingSortOrder = 900;  // over every screen, under the adverts
    float ringWidth = 4;                        // pixels
    Color ringColor{0.18f, 0.77f, 1, 1};

    // The buttons that may take the focus now, in reading order.
    static std::vector<Button*> Focusable();
    Button* focused() const { return focused_.get(); }
    bool ringShown() const;
    // Moves the focus `step` buttons on (wrapping round); with none focused it goes to the first
    // (or the last, going back). It counts as keys in use: the ring shows, and Return presses.
    void moveFocus(int step);
    void focus(Button* button);

    void awake() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

private:
    void placeRing(const Rect& screen);

    Ref<Button> focused_;
    Ref<GameObject> ring_;
    std::vector<Ref<Image>> edges_;
    bool keysInUse_ = false;
    bool stickReleased_ = true;
};

}  // namespace engine::ui
