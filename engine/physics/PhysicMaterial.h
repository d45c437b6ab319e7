#pragma once
// Surface properties of a collider. Shared by reference: changing a material while the game runs
// affects every collider that uses it from the next physics step on.
namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
public:
    float staticFriction = 0.6f;   // used while the surfaces at a contact do not slide
    float dynamicFriction = 0.6f;  // used while they slide
    float bounciness = 0.0f;       // 0 no bounce .. 1 no loss
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The combined value of two surfaces; the higher rule of the two wins (Average < Minimum < Multiply < Maximum).
    static float combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};

}  // namespace engine
