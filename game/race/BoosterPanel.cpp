/*
 * Builds and runs the card that offers two boosters before the race gets going. Build lays the
 * card out, hands its buttons to the race and the HUD, and leaves it hidden; after that, update
 * decides each frame whether it shows, swaps a taken booster's button for its mark and keeps the
 * hint line current. A click only passes the request to GameManager. Whether a booster was taken
 * is read back from the race itself: a Magnet component on the current bicycle, or a full nitro
 * meter after asking.
 */
#include "game/race/BoosterPanel.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/RewardedAdController.h"
#include "game/ads/RewardedAdReferences.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/Magnet.h"
#include "game/race/StartAnimation.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Icon;
using engine::ui::UiBuilder;

// Both anchors go to the same point, so the offset is measured from that one point of the parent:
// {0.5, 0} is the middle of its bottom edge, {1, 1} its top right corner.
void Place(GameObject& g, Vec2 anchor, Vec2 offset) {
    engine::ui::RectTransform& r = UiBuilder::rect(g);
    r.setAnchors(anchor, anchor);
    r.anchoredPosition = offset;
}

// Counts the parents as well: a panel that is switched on under an inactive parent is not showing.
bool Showing(const engine::Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// Plain pointers that serve only while Build runs; it copies them into the fields that last.
struct Offer {
    engine::ui::Button* button;
    GameObject* taken;
};

// One booster: its button with an "AD" tag, and the mark that takes the button's place once the
// booster is taken.
Offer BoosterOffer(UiBuilder& ui, engine::Transform& card, const char* name, const char* caption, Icon icon,
                   const char* takenCaption, float x) {
    const auto& theme = ui.theme();
    engine::ui::Button& button = ui.button(name, card, caption, Vec2(270, 90), engine::ui::ButtonStyle::Primary, icon);
    Place(button.gameObject(), {0.5f, 0.5f}, {x, -4});
    engine::ui::Image& tag = ui.image(std::string(name) + "AdTag", button.transform(), Vec2(52, 28), theme.colors.gold);
    tag.cornerRadius = 8;
    // The tag lies over the button's corner, so it must let the pointer through to the button.
    tag.raycastTarget = false;
    Place(tag.gameObject(), {1, 1}, {-30, -4});
    engine::ui::Text& ad = ui.text("AdTagText", tag.transform(), "AD", theme.fontSizes.small * 0.8f, Vec2(52, 28));
    ad.bold = true;
    ad.color = theme.colors.background;

    engine::ui::Image& mark = ui.image(std::string(name) + "Taken", card, Vec2(270, 90), theme.colors.panelLight);
    mark.cornerRadius = theme.buttonRadius;
    mark.raycastTarget = false;
    Place(mark.gameObject(), {0.5f, 0.5f}, {x, -4});
    engine::ui::Text& text = ui.text("TakenText", mark.transform(), takenCaption, theme.fontSizes.button,
                                     Vec2(250, 80));
    text.bold = true;
    text.color = theme.colors.success;
    mark.gameObject().setActive(false);
    return {&button, &mark.gameObject()};
}

}  // namespace

BoosterPanel& BoosterPanel::Build(GameManager& race, GameplayUIManager& hud) {
    UiBuilder ui;
    const auto& theme = ui.theme();
    GameObject& canvas = ui.canvas("BoosterPanel", kSortOrder);
    auto& panel = canvas.addComponent<BoosterPanel>();
    panel.GM = &race;
    panel.hud = &hud;

    engine::ui::Image& card = ui.panel("boostersPanel", canvas.transform(), Vec2(600, 190));
    // Between the riding buttons at the bottom corners, under the countdown's numbers.
    Place(card.gameObject(), {0.5f, 0}, {0, 140});
    engine::Transform& c = card.transform();
    engine::ui::Text& title = ui.text("BoostersTitle", c, "BOOSTERS", theme.fontSizes.small, Vec2(400, 32));
    title.bold = true;
    title.color = theme.colors.textDim;
    Place(title.gameObject(), {0.5f, 1}, {0, -24});
    // At 145 either side of the middle and 270 wide, the buttons span 10 to 280 on each side,
    // which leaves 20 between them and 20 to the edges of the 600 wide card.
    const Offer magnet = BoosterOffer(ui, c, "MagnetBoosterBtn", "MAGNET", Icon::Coin, "MAGNET ON", -145);
    const Offer nitro = BoosterOffer(ui, c, "NitroBoosterBtn", "NITRO", Icon::Nitro, "NITRO FULL", 145);
    engine::ui::Text& hint = ui.text("BoosterHint", c, kWaitingHint, theme.fontSizes.small, Vec2(560, 32));
    hint.color = theme.colors.textDim;
    Place(hint.gameObject(), {0.5f, 0}, {0, 24});

    // The race and the HUD hold the buttons from here on, and update reads them back from there to
    // swap them with their marks.
    race.MagnetBoosterBtn = magnet.button;
    hud.NitroBoosterBtn = nitro.button;
    panel.boostersPanel = &card.gameObject();
    panel.magnetTaken = magnet.taken;
    panel.nitroTaken = nitro.taken;
    panel.hint = &hint;
    // The listeners hold this reference and test it at each click, so a click that comes after the
    // panel is gone does nothing.
    engine::Ref<BoosterPanel> self = &panel;
    magnet.button->onClick.addListener([self] {
        if (self) self->OnMagnetButton();
    });
    nitro.button->onClick.addListener([self] {
        if (self) self->OnNitroButton();
    });

    // The race's rewarded buttons: the two boosters and the pause panel's random rider.
    auto& references = canvas.addComponent<RewardedAdReferences>();
    references.rewardButtons = {magnet.button, nitro.button};
    // Optional: without the settings panel, or a button at exactly this path below it, only the
    // two boosters are listed.
    if (hud.SettingsUIPanel)
        if (engine::Transform* t = hud.SettingsUIPanel->transform().find("PauseCard/RandomRiderButton"))
            if (auto* randomRider = t->gameObject().getComponent<engine::ui::Button>())
                references.rewardButtons.emplace_back(randomRider);
    references.UpdateRewardButtons(false);
    // Hidden at first; the first update that wants the card turns it on through Show, which also
    // makes the focus object.
    card.gameObject().setActive(false);
    return panel;
}

void BoosterPanel::OnMagnetButton() {
    if (GM) GM->MagnetBoosterAdBtn();
}

void BoosterPanel::OnNitroButton() {
    // Remembers the request, not a grant: NitroTaken also needs the meter to be full.
    nitroAsked_ = true;
    if (GM) GM->NitroBoosterAdBtn();
}

bool BoosterPanel::MagnetTaken() const {
    // Looked up on the current bicycle each time, so the answer follows a change of bicycle.
    return GM && GM->CurrentBicycle && GM->CurrentBicycle->getComponent<Magnet>() != nullptr;
}

// The meter stands empty while the start counts down, so a full one after asking is the fill.
bool BoosterPanel::NitroTaken() const {
    if (!nitroAsked_ || !hud || hud->NitroFill.empty() || !hud->NitroFill[0]) return false;
    return hud->NitroFill[0]->fillAmount() >= 1;
}

// Asks for the card's own flag, the one Show sets. Counting the parents would make update call
// Show again every frame while a parent is inactive.
bool BoosterPanel::Shown() const { return boostersPanel && boostersPanel->activeSelf(); }

bool BoosterPanel::WantedNow() const {
    if (over_ || !GM || !hud || hud->isLevelOver) return false;
    if (Showing(hud->TutorialPanel) || Showing(hud->retryPopup)) return false;
    return true;
}

void BoosterPanel::update() {
    // Latched, so the card stays away once the start animation has ended, even if isAnimOver were
    // to change back.
    if (GM && GM->SA && GM->SA->isAnimOver) over_ = true;
    const bool wanted = WantedNow();
    if (wanted != Shown()) Show(wanted);
    if (!wanted) return;
    ShowTaken(GM->MagnetBoosterBtn, magnetTaken, MagnetTaken());
    ShowTaken(hud->NitroBoosterBtn, nitroTaken, NitroTaken());
    const RewardedAdController* rewarded = RewardedAdController::instance.get();
    // Set only when it changes: a line this long would be copied to the heap every frame.
    const char* line = rewarded && rewarded->AdLoadedStatus() ? kReadyHint : kWaitingHint;
    if (hint && hint->text() != line) hint->setText(line);
}

void BoosterPanel::ShowTaken(const engine::Ref<engine::ui::Button>& button, const engine::Ref<GameObject>& mark,
                             bool taken) {
    // Button and mark are kept opposite, and each is switched only when its state differs, since
    // this runs every frame while the card is up.
    if (button && button->gameObject().activeSelf() == taken) button->gameObject().setActive(!taken);
    if (mark && mark->activeSelf() != taken) mark->setActive(taken);
}

void BoosterPanel::Show(bool on) {
    if (boostersPanel) boostersPanel->setActive(on);
    // The focus object exists only while the card is up; testing focus_ keeps a repeated call from
    // making a second one.
    if (on && !focus_) {
        focus_ = &GameObject::create("BoosterFocus");
        focus_->addComponent<engine::ui::FocusNavigator>();
    } else if (!on && focus_) {
        GameObject::destroy(focus_.get());
        focus_ = nullptr;
    }
}

void BoosterPanel::onDestroy() {
    // The focus object was never put under the canvas, so it has to be destroyed separately if the
    // panel goes while the card is up.
    if (focus_) GameObject::destroy(focus_.get());
}

}  // namespace game
