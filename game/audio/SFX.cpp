/*
 * Maps each sound to its text name through a table indexed by the enumeration value.
 */
#include "game/audio/SFX.h"

namespace game {

const char* SFXName(SFX sound) {
    // Must keep the order of `SFX`. A new sound needs its name here and a larger `SFXCount`.
    static const char* const names[SFXCount] = {
        "chain",       "crowdCheer", "pedals",  "skid",  "river",         "waterfall",    "wood",       "wind",
        "nonPedal",    "dessertA",   "forestA", "snowA", "dessertOnBike", "forestOnBike", "snowOnBike", "buttonClick",
        "collectCoin", "collectGem", "entry",   "Popup", "StuntSound",    "StuntBg",
    };
    const int i = int(sound);
    return i >= 0 && i < SFXCount ? names[i] : "";
}

}  // namespace game
