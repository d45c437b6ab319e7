#pragma once
// The running program: the engine, the scene list and the frame driver.
#include "app/Options.h"

namespace app {

class Game {
public:
    explicit Game(const Options& options) : options_(options) {}
    // Returns the process exit status.
    int run();

private:
    // Opens the save in the data folder; a non-zero result is the exit status.
    int openSave();

    Options options_;
};

}  // namespace app
