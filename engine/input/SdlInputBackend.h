#pragma once
// Reads SDL's event queue into the input service: keyboard, mouse (as finger 0), fingers, the first
// game controller (through SDL's controller database) and the accelerometer, if the device has one.
#include <map>

namespace engine {

class Input;

class SdlInputBackend {
public:
    explicit SdlInputBackend(Input& input) : input_(input) {}
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    bool start();
    void poll();

private:
    void handle(const void* event);
    void openController(int deviceIndex);
    void closeController();
    void openAccelerometer();
    void readSensor();
    float surfaceScale(unsigned windowId) const;
    int fingerSlot(long long fingerId, bool create);

    Input& input_;
    bool started_ = false;
    void* controller_ = nullptr;  // SDL_GameController*
    void* sensor_ = nullptr;      // SDL_Sensor*
    std::map<long long, int> fingers_;
    bool mouseDown_ = false;
};

}  // namespace engine
