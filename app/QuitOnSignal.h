#pragma once
// While it lives, Ctrl+C or a kill ends the run the way closing the window does: at the end of the
// frame, so the save is written and closed.
#include "engine/core/FrameLoop.h"

namespace engine {
class Engine;
}

namespace app {

class QuitOnSignal {
public:
    explicit QuitOnSignal(engine::Engine& engine);
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;
    // True once a signal has asked the run to end.
    static bool caught();

private:
    engine::Engine& engine_;
    engine::HookId hook_;
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

}  // namespace app
