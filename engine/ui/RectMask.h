#pragma once
// Cuts everything below this object to its rectangle (the viewport of a scroll view); pointers
// outside it do not reach what is cut away.
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
