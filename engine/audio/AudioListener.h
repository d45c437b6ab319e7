#pragma once
// The global listener volume of the current engine's audio device.
namespace engine {

class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
};

}  // namespace engine
