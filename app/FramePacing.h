#pragma once
// How long the frame loop lets each frame last. By default the target is the display's refresh:
// with vsync on the display's own wait paces the loop, and where the driver refuses vsync (or
// there is no display) the loop sleeps to the refresh rate itself. A frame-rate limit (from the
// command line, else the stored setting) makes the loop sleep to that rate; a limit of 0 removes
// the loop's own wait, so only --no-vsync with a limit of 0 runs unpaced.
#include <optional>
#include <string>

namespace app {

class FramePacing {
public:
    // The stored setting: frames a second, 0 for no limit; absent for the display's refresh.
    static constexpr const char* kStoredLimitKey = "FrameRateLimit";
    static constexpr int kMaxLimit = 1000;

    // `limit`: frames a second, 0 none, nullopt the display's refresh rate.
    FramePacing(std::optional<int> limit, bool pacedByDisplay, int refreshRate);

    // The command line's limit, else the stored one (nullopt when neither says).
    static std::optional<int> chosenLimit(std::optional<int> commandLine);

    // The shortest time a frame may take, in seconds; 0 when the loop does not wait.
    double interval() const { return interval_; }
    // One line for the log: what paces the frames.
    std::string describe() const;

private:
    std::optional<int> limit_;
    bool pacedByDisplay_;
    int refreshRate_;
    double interval_ = 0;
};

}  // namespace app
