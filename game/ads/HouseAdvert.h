#pragma once
// The advert on screen, if any. No advert network exists in this build: adverts are the game's own
// full-screen panels (and a banner strip) promoting its content. While one is up the game is paused
// (time scale 0, sound paused); the panel shows `kind()` and the countdown `secondsLeft()`.
#include <functional>

namespace game {

enum class AdKind { None, Rewarded, Interstitial, AppOpen };

class HouseAdvert {
public:
    static bool isShowing() { return kind_ != AdKind::None; }
    static AdKind kind() { return kind_; }
    // Seconds until the advert closes by itself (real time).
    static float secondsLeft();

    // Pauses the game and puts the advert up for `seconds`.
    static void begin(AdKind kind, float seconds);
    // Takes the advert down and resumes the game (time scale 1, sound on).
    static void end();
    // Whether the player may close the advert before its countdown ends: interstitials and the
    // app-open advert yes, a rewarded advert no (its reward is for watching it to the end).
    static bool closable() { return kind_ == AdKind::Interstitial || kind_ == AdKind::AppOpen; }
    // The close button: ends the countdown of a closable advert now, so that its controller closes
    // it at the next frame exactly as when the time runs out. Does nothing otherwise.
    static void requestClose();

    // Told when the game's sound is paused (true) and resumed (false) for an advert
    // (`AdvertSoundPause` does the pausing).
    static inline std::function<void(bool paused)> audioPause;

private:
    static inline AdKind kind_ = AdKind::None;
    static inline double endsAt_ = 0;
};

}  // namespace game
