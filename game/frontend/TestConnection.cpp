/*
 * Hands over to the loader at start, and does nothing more when none is registered.
 */
#include "game/frontend/TestConnection.h"

#include "game/frontend/LoadScene.h"

namespace game {

void TestConnection::start() {
    connectionSuccesfull = true;
    LoadScene* loader = LoadScene::Agent.get();
    if (!loader) return;
    loader->StartLoad1();
    // This is the capitalised scene value, a separate field from the one set above, so the scene
    // alone decides on the second call.
    if (ConnectionSuccesfull) loader->StartLoad1();
}

}  // namespace game
