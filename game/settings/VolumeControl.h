#pragma once
// The two volume sliders of a settings panel: sound effects and music, each with its percentage
// and its stored value, acting at once on the scene's sources (in a race, on every source of it).
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class VolumeControl : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> SFXVolumeslider, MusicVolumeslider;
    std::vector<engine::Ref<engine::AudioSource>> SFXAudioVolume, MusicAudioVolume;
    engine::Ref<engine::ui::Text> SFXVolumepercentage, MusicVolumepercentage;
    // Every source of the running race; unset outside a race.
    std::optional<std::vector<engine::Ref<engine::AudioSource>>> AllMiscAudio;

    void SFXVolumeChange();
    void MusicVolumeChange();

    void start() override;

    // "49%" for 0.499: the whole percent, rounded down.
    static std::string Percentage(float v);
};

}  // namespace game
