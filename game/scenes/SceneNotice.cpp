/*
 * Turns a title and a detail into one log line, a canvas with a panel and, for a fault, a
 * remembered text. The remembered text is a single string for the whole process, so it outlives
 * the scene that caused it and stays until it is cleared.
 */
#include "game/scenes/SceneNotice.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace game::SceneNotice {

namespace {

std::string& firstFault() {
    static std::string line;
    return line;
}

}  // namespace

// The caller gets a reference to the live string, not a copy, so a later ClearFault also empties
// what it sees.
const std::string& FirstFault() { return firstFault(); }

void ClearFault() { firstFault().clear(); }

void Show(const std::string& title, const std::string& detail, bool fault) {
    const std::string line = title + ": " + detail;
    if (fault) engine::Debug::logError(line);
    else engine::Debug::log(line);
    // Only the first line of the first fault is kept, so the text stays one line long even when
    // the detail has several. Without a line break find gives npos and substr takes the whole.
    if (fault && firstFault().empty()) firstFault() = line.substr(0, line.find('\n'));

    engine::ui::UiBuilder b;
    const auto& theme = b.theme();
    engine::GameObject& canvas = b.canvas("NoticeCanvas", 100);
    engine::Transform& root = canvas.transform();
    engine::ui::Image& backdrop = b.image("Backdrop", root, engine::Vec2(0), theme.colors.background);
    engine::ui::UiBuilder::rect(backdrop.gameObject()).stretchToParent();
    backdrop.bottomColor = engine::Color{0.03f, 0.04f, 0.07f, 1};

    engine::ui::Image& panel = b.panel("SceneNotice", root, {900, 320});
    engine::ui::Text& heading = b.text("NoticeTitle", panel.transform(), title, theme.fontSizes.heading, {840, 80});
    heading.bold = true;
    heading.color = fault ? theme.colors.danger : theme.colors.primary;
    engine::ui::UiBuilder::rect(heading.gameObject()).anchoredPosition = {0, 90};
    engine::ui::Text& body = b.text("NoticeDetail", panel.transform(), detail, theme.fontSizes.body, {840, 200});
    body.color = theme.colors.textDim;
    engine::ui::UiBuilder::rect(body.gameObject()).anchoredPosition = {0, -40};
}

}  // namespace game::SceneNotice
