#pragma once
// Starts the first scene's loader when it starts (a second time when the scene asks for it). It
// makes no network access: the game plays offline.
#include "engine/core/Component.h"

namespace game {

class TestConnection : public engine::Component {
public:
    bool connectionSuccesfull = false;
    bool ConnectionSuccesfull = false;  // scene value

    void start() override;
};

}  // namespace game
