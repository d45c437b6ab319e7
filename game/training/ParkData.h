#pragma once
// The training ground's stunt park as the designer wrote it in content/levels/park.json: a square
// of open ground in the art of one environment, the start mark, and the pieces standing on it, each
// placed by its middle of the near end (`at`, x and z in metres) and the way a rider takes it
// (`heading`, degrees about the vertical, 0 along +z).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

enum class ParkPieceKind {
    Kicker,    // a curved take-off rising to `height` over `length`, with a short back
    Table,     // up, a flat top `length` long, and down again
    Landing,   // a slope falling from `height` to the ground over `length`, to land a jump on
    HalfPipe,  // two curved walls `height` high facing each other over a flat `length` apart
    Wood,      // a low plank deck `length` long; the wood sound plays on it
    LogRail,   // `count` logs side by side, `length` long, ridden along their top
    Circuit,   // a closed loop of track: two straights of rollers `height` high, `length` long, joined by
               // banked turns of `radius`
    Respawn,   // where a crash or R puts the bicycle back, once ridden through
};

struct ParkPiece {
    ParkPieceKind kind = ParkPieceKind::Kicker;
    engine::Vec2 at{0};
    float heading = 0;
    float length = 4;
    float width = 4;
    float height = 1;
    int count = 3;
    float radius = 14;
};

struct ParkData {
    std::string file;  // where it was read from, for messages
    std::string name;
    int environment = 0;  // whose art the park wears: 0 forest, 1 snow, 2 desert
    float size = 160;     // the ridden square, metres a side, centred on the origin
    engine::Vec2 start{0};
    float startHeading = 0;
    std::vector<ParkPiece> pieces;
    float decorationDensity = 1;
    unsigned decorationSeed = 1;
};

}  // namespace game
