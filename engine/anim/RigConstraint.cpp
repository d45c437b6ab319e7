/*
 * Stores a constraint's weight clamped, so 1.5 is kept as 1.
 */
#include "engine/anim/RigConstraint.h"

#include <algorithm>

namespace engine {

void RigConstraint::setWeight(float w) { weight_ = std::clamp(w, 0.0f, 1.0f); }

}  // namespace engine
