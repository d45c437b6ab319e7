#pragma once
// The frame-rate counter: "{0} Fps" with the frames a second of the smoothed frame time, renewed
// every `refresh` seconds. Frames are paced to the display (vsync, its refresh rate) unless the
// command line or the player's settings say otherwise: the window and the frame loop see to that.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class ShowFps : public engine::Component {
public:
    bool showFps = true;
    float refresh = 0.5f;  // seconds between updates
    float timer = 0;
    float avgFramerate = 0;
    std::string display = "{0} Fps";
    engine::Ref<engine::ui::Text> m_Text;

    void start() override;
    void update() override;

    // The counter on or off at once (the settings' switch).
    void SetShown(bool on);
    // The counter every scene shows, on a canvas of its own that survives scene loads.
    static ShowFps& Ensure();

private:
    float written_ = -1;
};

}  // namespace game
