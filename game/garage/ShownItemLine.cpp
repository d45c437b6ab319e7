/*
 * Rewrites the text only when the reported index changes; an index outside `lines` blanks it.
 */
#include "game/garage/ShownItemLine.h"

#include "engine/ui/Text.h"

namespace game {

void ShownItemLine::lateUpdate() {
    const int index = shown ? shown() : -1;
    if (index == showing_ || !text) return;
    showing_ = index;
    text->setText(index >= 0 && index < int(lines.size()) ? lines[size_t(index)] : "");
}

}  // namespace game
