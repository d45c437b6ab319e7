#pragma once
// One rider of content/riders/riders.json: what the rider panel shows (name, description, price,
// three ratings) and how the model builder dresses the body.
#include <string>

#include "engine/core/Math.h"

namespace game {

struct RiderTemplate {
    static constexpr int kCount = 10;

    enum class Build { Slim, Average, Stocky };
    enum class HairStyle { None, Short, Long, Bun };
    enum class Headwear { None, Cap, Helmet, Beanie };
    enum class Facewear { None, Beard, Bandana };

    struct Price {
        bool isGem = false;
        int amountPrize = 0;
    };

    struct Ratings {
        int stamina = 0;
        int power = 0;
        int skill = 0;
    };

    struct Look {
        float height = 1.75f;  // metres, standing
        Build build = Build::Average;
        engine::Color skin, hair, top, bottom, shoes, accent;
        HairStyle hairStyle = HairStyle::Short;
        bool shortSleeves = false;
        bool shorts = false;
        bool glasses = false;
        Headwear headwear = Headwear::None;
        Facewear facewear = Facewear::None;
    };

    int index = 0;
    std::string name;
    std::string description;
    Price price;
    Ratings ratings;
    Look look;

    // The panel's type of a rider index: 0 for 0-3, 1 for 4-7, 2 for 8-9.
    static int TypeOfIndex(int riderIndex) { return riderIndex < 4 ? 0 : riderIndex < 8 ? 1 : 2; }
};

}  // namespace game
