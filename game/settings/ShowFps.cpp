/*
 * Shows the frame rate on a canvas that outlives scene loads. Ensure finds or creates the counter,
 * update samples the smoothed frame time and rewrites the text when the figure differs, and
 * SetShown switches it and forces a fresh write.
 */
#include "game/settings/ShowFps.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/settings/DisplaySettings.h"

namespace game {

namespace {

constexpr int kCounterSortOrder = 800;  // over every screen, under the focus ring

}  // namespace

void ShowFps::start() {
    if (!showFps && m_Text) m_Text->setText("");
}

void ShowFps::update() {
    if (!showFps) return;
    const float dt = engine::Engine::current().time().smoothDeltaTime();
    // The timer runs down to zero or below, which takes a sample, and the next frame refills it.
    // The figure is cut, not rounded: 0.0167 seconds gives 59.
    if (timer < 0) timer = refresh;
    else timer -= dt;
    if (timer <= 0 && dt > 0) avgFramerate = float(int(1.0f / dt));
    // The text changes only when the figure does: no text is made in the frames between.
    if (!m_Text || avgFramerate == written_) return;
    written_ = avgFramerate;
    std::string text = display;
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, engine::TextFormat::shortest(avgFramerate));
    m_Text->setText(std::move(text));
}

void ShowFps::SetShown(bool on) {
    showFps = on;
    // No real rate is negative, so the next update writes the text again even if the figure is
    // unchanged.
    written_ = -1;
    if (!on && m_Text) m_Text->setText("");
}

ShowFps& ShowFps::Ensure() {
    // Looked up first, so repeated calls share one counter.
    if (ShowFps* existing = engine::GameObject::findObjectOfType<ShowFps>(true)) return *existing;
    engine::ui::UiBuilder ui;
    engine::GameObject& canvas = ui.canvas("FpsCounter", kCounterSortOrder);
    engine::GameObject::dontDestroyOnLoad(canvas);
    engine::ui::Text& text = ui.text("FpsText", canvas.transform(), "", ui.theme().fontSizes.small, {200, 34});
    text.bold = true;
    text.color = ui.theme().colors.success;
    text.alignment = engine::ui::TextAlign::MiddleLeft;
    engine::ui::RectTransform& r = engine::ui::UiBuilder::rect(text.gameObject());
    r.setAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.anchoredPosition = {12, 8};
    auto& counter = canvas.addComponent<ShowFps>();
    counter.m_Text = &text;
    counter.showFps = DisplaySettings::ShowFps();
    return counter;
}

}  // namespace game
