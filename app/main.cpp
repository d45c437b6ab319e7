// The bikestunt program: reads the command line, starts the engine and runs the frame loop.
#include "app/Game.h"
#include "app/Options.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PreferencesStore.h"

#include <cstdio>

int main(int argc, char** argv) {
    app::Options options;
    switch (app::parseOptions(argc, argv, options)) {
        case app::ParseResult::Exit: return 0;
        case app::ParseResult::Error: return 2;
        case app::ParseResult::Run: break;
    }
    if (options.printSave)
        return engine::PreferencesStore::printSave(engine::DataFolder::resolve(options.dataDir), stdout, stderr);
    return app::Game(options).run();
}
