#pragma once
// The names of the game's sounds, in their stored order. A sound is asked for by its name as text
// (`SFXName`), compared exactly, letter case included.
#include <cstdint>

namespace game {

enum class SFX : int32_t {
    chain = 0,
    crowdCheer = 1,
    pedals = 2,
    skid = 3,
    river = 4,
    waterfall = 5,
    wood = 6,
    wind = 7,
    nonPedal = 8,
    dessertA = 9,
    forestA = 10,
    snowA = 11,
    dessertOnBike = 12,
    forestOnBike = 13,
    snowOnBike = 14,
    buttonClick = 15,
    collectCoin = 16,
    collectGem = 17,
    entry = 18,
    Popup = 19,
    StuntSound = 20,
    StuntBg = 21,
};

constexpr int SFXCount = 22;

// The enumeration name of a value ("chain", "Popup", ...); "" for a value outside the list.
const char* SFXName(SFX sound);

}  // namespace game
