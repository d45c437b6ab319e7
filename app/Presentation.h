#pragma once
// What the player sees, hears and touches: the window (or the headless off-screen surface), the
// input service wired to it, the interface over every frame, and the sound device.
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct Options;

class Presentation {
public:
    Presentation(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {}

    // Opens everything; returns an error text when the run cannot go on (a picture was asked
    // for and nothing can draw one), else empty. Without a display the window falls back to
    // the headless surface and says so.
    std::string open();
    // Whether frames wait for the display's refresh (then the loop need not pace itself).
    bool pacedByDisplay() const;
    bool windowed() const { return windowed_; }
    // Writes the --screenshot picture of the last frame; returns an error text or empty.
    std::string finish();

private:
    // Headless runs draw only when a picture may be wanted.
    bool needsHeadlessSurface() const;
    std::string openSurface();
    void openInput();

    engine::Engine& engine_;
    const Options& options_;
    bool windowed_ = false;
    bool pacedByDisplay_ = false;
    bool hasSurface_ = false;
};

}  // namespace app
