/*
 * Records the current quality class and the reason for it, and words both for the settings panel.
 * The three recording methods each set the reason, so the latest call decides what Describe says.
 * Only the player's choice is also written to the save; the rest lasts for the program run.
 */
#include "game/settings/QualityChoice.h"

#include <cmath>
#include <cstdio>

#include "engine/prefs/Prefs.h"

namespace game {

int QualityChoice::EngineLevel(Class c) {
    switch (c) {
        case Class::Low: return 0;
        case Class::Medium: return 1;
        // High selects level 3, not 2, so a class number must go through this mapping before it is
        // used as an engine level.
        case Class::High: return 3;
    }
    return 3;
}

const char* QualityChoice::Name(Class c) {
    switch (c) {
        case Class::Low: return "Low";
        case Class::Medium: return "Medium";
        case Class::High: return "High";
    }
    return "High";
}

void QualityChoice::ChosenByMemory(Class c, float gigabytes) {
    current_ = c;
    reason_ = Reason::Memory;
    gigabytes_ = gigabytes;
}

void QualityChoice::SteppedDown(Class c, int framesPerSecond, int target) {
    current_ = c;
    reason_ = Reason::StepDown;
    measured_ = framesPerSecond;
    target_ = target;
}

void QualityChoice::ChosenByPlayer(int) {
    engine::Prefs::SetInt(kPlayerKey, 1);
    // The class in current_ is left alone, which is why Describe names no class for a player's
    // choice.
    reason_ = Reason::Player;
}

bool QualityChoice::PlayerHasChosen() { return engine::Prefs::GetInt(kPlayerKey, 0) == 1; }

std::string QualityChoice::Describe() {
    char line[160];
    switch (reason_) {
        case Reason::Memory:
            // The size is rounded to whole gigabytes: 7.8 prints as 8 GB.
            std::snprintf(line, sizeof line, "%s, chosen for this machine's %.0f GB of memory", Name(current_),
                          double(std::round(gigabytes_)));
            return line;
        case Reason::StepDown:
            std::snprintf(line, sizeof line, "%s, stepped down: the race ran at %d of %d frames a second",
                          Name(current_), measured_, target_);
            return line;
        case Reason::Player: return "Your own choice";
        case Reason::None: break;
    }
    // With no reason recorded in this run, the saved flag still reveals a choice made in an
    // earlier one.
    return PlayerHasChosen() ? "Your own choice" : "Not chosen yet";
}

void QualityChoice::Reset() {
    current_ = Class::High;
    reason_ = Reason::None;
    gigabytes_ = 0;
    measured_ = target_ = 0;
}

}  // namespace game
