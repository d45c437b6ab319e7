#pragma once
// What a bicycle tells about the rider on it, for the crash check: which rider sits on it and the
// model shown. The rider module's `BicycleCharacters` answers it.
#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

class SeatedRider {
public:
    virtual ~SeatedRider() = default;
    virtual int32_t SeatedCharacterIndex() const = 0;
    // The rider model on the bicycle, or null.
    virtual engine::GameObject* SeatedModel() const = 0;
};

}  // namespace game
