/*
 * Looks the rectangle up on each call, without caching it.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

}  // namespace engine::ui
