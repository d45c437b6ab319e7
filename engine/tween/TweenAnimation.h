#pragma once
// A tween set up in a scene: designer values (id, target, kind, end value, timing) on a component,
// played when the object starts if `autoplay`, and played, paused, restarted or killed one by one
// or all with the same id in the open scenes. Its tween is made on first use and kept after it
// completes, so a restart replays it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    std::string id;
    Ref<Transform> target;  // none: this object's own transform
    TweenAnimationKind kind = TweenAnimationKind::Scale;
    Vec3 endValue{1};    // position, Euler angles or scale
    Color endColor{};    // Color
    float endAlpha = 0;  // Fade
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    bool isRelative = false;
    bool ignoreTimeScale = false;
    bool autoplay = true;
    // Colour and fade animations reach their target through these (an image, a text, a material).
    std::function<Color()> getColor;
    std::function<void(const Color&)> setColor;
    std::function<void()> onComplete;

    void play();
    void pause();
    void restart();
    void kill();
    bool isPlaying() const;
    // The running tween, if one has been made and not killed.
    Tween* tween() const;

    // Every animation with this id in the open scenes, inactive objects included; each returns
    // how many it found.
    static int playAll(std::string_view id);
    static int pauseAll(std::string_view id);
    static int restartAll(std::string_view id);
    static int killAll(std::string_view id);

    void start() override;
    void onDestroy() override;

private:
    Tween& make();
    Tween& ensureTween();

    TweenId handle_;
    bool pausedBeforeStart_ = false;
};

}  // namespace engine
