#pragma once
// Which quality class the game runs at and who chose it: the machine's memory at start-up, a
// step-down after a race's first seconds ran slow, or the player in the settings panel. The
// player's choice is kept in the save and wins over the other two at every later start.
#include <string>

namespace game {

class QualityChoice {
public:
    static constexpr const char* kPlayerKey = "QualityChosenByPlayer";
    // The machine classes and the engine's quality level each selects.
    enum class Class { Low = 0, Medium = 1, High = 2 };
    static int EngineLevel(Class c);
    static const char* Name(Class c);

    static void ChosenByMemory(Class c, float gigabytes);
    static void SteppedDown(Class c, int framesPerSecond, int target);
    static void ChosenByPlayer(int storedQuality);
    static bool PlayerHasChosen();
    static Class Current() { return current_; }
    // One line for the settings panel: what runs now and why.
    static std::string Describe();
    // Forgets the choices of this run (a new program run, a test).
    static void Reset();

private:
    enum class Reason { None, Memory, StepDown, Player };
    static inline Class current_ = Class::High;
    static inline Reason reason_ = Reason::None;
    static inline float gigabytes_ = 0;
    static inline int measured_ = 0, target_ = 0;
};

}  // namespace game
