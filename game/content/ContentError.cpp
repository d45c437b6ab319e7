/*
 * Builds the refusal line; a problem with the whole file leaves the field out.
 */
#include "game/content/ContentError.h"

namespace game {

std::string ContentError::message() const {
    std::string text = file;
    if (!field.empty()) text += ": " + field;
    return text + ": " + problem;
}

}  // namespace game
