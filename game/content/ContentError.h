#pragma once
// Why a content file was refused: which file, which field and what is wrong with it.
#include <string>

namespace game {

struct ContentError {
    std::string file;
    std::string field;
    std::string problem;

    // "file: field: problem", the line shown to the designer.
    std::string message() const;
};

}  // namespace game
