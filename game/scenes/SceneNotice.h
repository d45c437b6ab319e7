#pragma once
// A screen that says why a scene shows nothing of the game: a scene that is not built yet, or one
// whose content could not be read. The same words go to the log, so a headless run tells it too.
#include <string>

namespace game {

namespace SceneNotice {

// Logs `title: detail` (as an error when `fault`) and shows both on a canvas over a dark backdrop
// in the scene being built. The panel is "SceneNotice", its texts "NoticeTitle" and "NoticeDetail".
void Show(const std::string& title, const std::string& detail, bool fault);

}  // namespace SceneNotice

}  // namespace game
