/*
 * Turns SIGINT and SIGTERM into an orderly quit: the handler only sets a flag, and a hook at the
 * end of each frame reads it and asks the engine to stop.
 */
#include "app/QuitOnSignal.h"

#include <csignal>

#include "engine/core/Engine.h"

namespace app {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

void onSignal(int) { g_quitSignal = 1; }

}  // namespace

QuitOnSignal::QuitOnSignal(engine::Engine& engine) : engine_(engine) {
    // Forgets a signal caught during an earlier instance's life.
    g_quitSignal = 0;
    previousInt_ = std::signal(SIGINT, onSignal);
    previousTerm_ = std::signal(SIGTERM, onSignal);
    hook_ = engine_.loop().addHook(engine::FramePhase::EndFrame, [this] {
        if (g_quitSignal) engine_.requestQuit();
    });
}

bool QuitOnSignal::caught() { return g_quitSignal != 0; }

QuitOnSignal::~QuitOnSignal() {
    // The hook captures this, so it must not outlive the object.
    engine_.loop().removeHook(hook_);
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
}

}  // namespace app
