#pragma once
// A screen that says why a scene shows nothing of the game: a scene that is not built yet, or one
// whose content could not be read. The same words go to the log, so a headless run tells it too.
#include <string>

namespace game {

namespace SceneNotice {

// Logs `title: detail` (as an error when `fault`) and shows both on a canvas over a dark backdrop
// in the scene being built. The panel is "SceneNotice", its texts "NoticeTitle" and "NoticeDetail".
void Show(const std::string& title, const std::string& detail, bool fault);

// "title: detail" of the first fault shown since the start (or the last Clear), empty when none:
// the program ends a run that has shown one with a failure status.
const std::string& FirstFault();
void ClearFault();

}  // namespace SceneNotice

}  // namespace game
