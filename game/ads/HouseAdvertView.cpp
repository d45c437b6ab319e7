/*
 * Builds the advert panel and the banner strip in code and keeps both in step with the advertising
 * state. `update` polls `HouseAdvert` and the banner controller; nothing here starts or ends an
 * advert, and the close button only passes on a request. The widgets are made once, on the first
 * `update` that needs them or after a short wait, and the member pointers stay null until then.
 * From there on `update` switches the two objects on or off and refreshes the countdown while an
 * advert is up.
 */
#include "game/ads/HouseAdvertView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/BannerViewController.h"
#include "game/ads/HouseAdvert.h"

namespace game {

namespace {

using engine::Vec2;
using engine::ui::Icon;
using engine::ui::RectTransform;
using engine::ui::TextAlign;
using engine::ui::UiBuilder;

struct Promotion {
    const char* headline;
    const char* body;
    Icon icon;
};

// The game's own content is what the house adverts promote.
constexpr Promotion kPromotions[] = {
    {"Three worlds to race", "Dalby Forest, Utah and Schilthorn: eight missions each, and two rivals on every track.",
     Icon::Flag},
    {"Eighteen bicycles", "BMX, fat, off-road and mountain bikes wait in the garage. Find the one that flips best.",
     Icon::Star},
    {"A bonus every day", "Come back each day for coins and gems, seven days in a row, and three new daily missions.",
     Icon::Gem},
};
// Follows the table, so a new row joins the rotation in `showPromotion` without further changes.
constexpr int kPromotionCount = int(sizeof kPromotions / sizeof kPromotions[0]);

// Sets both anchors to one point of the parent, with `position` as the offset from it: anchor (1,
// 1) and (-52, -52) put the close button in from the card's top right corner. The rectangle is
// returned so a caller can adjust it further, as the kind label does with its pivot.
RectTransform& place(engine::Component& c, Vec2 anchor, Vec2 position) {
    RectTransform& r = UiBuilder::rect(c.gameObject());
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    return r;
}

}  // namespace

std::string HouseAdvertView::countdownText(bool rewarded, float secondsLeft) {
    if (secondsLeft <= 0) return rewarded ? "Reward earned" : "Closing";
    // Rounds up, so 2.3 seconds reads "3" and the last number shown is 1. The small subtraction
    // keeps float noise from adding a second: 3.00005 gives 3, not 4. Below 0.0001 the rounding
    // would give 0, which the lower bound turns into 1.
    const int whole = std::max(1, int(std::ceil(secondsLeft - 1e-4f)));
    return (rewarded ? "Reward in " : "Closes in ") + std::to_string(whole);
}

// Not with the first scene: its first frame is up sooner without it, and nothing can be shown in
// it before then.
void HouseAdvertView::build() {
    // A child of this object, so it lives as long as the advertising object does.
    engine::GameObject& canvas = engine::GameObject::create("HouseAdvertCanvas", &transform());
    UiBuilder::rect(canvas).stretchToParent();
    canvas.addComponent<engine::ui::Canvas>().sortOrder = sortOrder;
    buildAdvert(canvas);
    buildBanner(canvas);
    // Both come up through `update`, the advert with its promotion.
    panel_->setActive(false);
    banner_->setActive(false);
}

void HouseAdvertView::buildAdvert(engine::GameObject& canvas) {
    UiBuilder b;
    const engine::ui::Theme& theme = b.theme();
    // The dimmed backdrop catches every touch, so nothing behind the advert reacts.
    engine::ui::Image& dim = b.image("HouseAdvertPanel", canvas.transform(), Vec2(0), theme.colors.overlay);
    // The image was created with size zero; stretching is what makes it cover the canvas.
    UiBuilder::rect(dim.gameObject()).stretchToParent();
    panel_ = &dim.gameObject();

    engine::ui::Image& card = b.panel("AdCard", dim.transform(), {860, 470});
    engine::Transform& c = card.transform();
    kindText_ = &b.text("AdKindText", c, "Advert", theme.fontSizes.small, {300, 40});
    place(*kindText_, {0, 1}, {190, -44}).pivot = {0.5f, 0.5f};
    kindText_->alignment = TextAlign::MiddleLeft;
    kindText_->color = theme.colors.textDim;

    engine::ui::Image& badge = b.image("AdIconBack", c, {190, 190}, theme.colors.panelLight);
    // Half of the 190 side, which makes the square badge a circle.
    badge.cornerRadius = 95;
    place(badge, {0, 0.5f}, {170, 20});
    promoIcon_ = &b.icon("AdIcon", badge.transform(), Icon::Flag, 130);

    // Headline and body start empty: `showPromotion` fills them each time the panel comes up.
    headline_ = &b.text("AdHeadline", c, "", theme.fontSizes.heading, {520, 64});
    headline_->bold = true;
    headline_->alignment = TextAlign::MiddleLeft;
    place(*headline_, {0, 0.5f}, {560, 90});
    body_ = &b.text("AdBody", c, "", theme.fontSizes.body, {520, 130});
    body_->alignment = TextAlign::UpperLeft;
    body_->color = theme.colors.textDim;
    place(*body_, {0, 0.5f}, {560, -20});

    engine::ui::Image& bar = b.image("AdTimeBar", c, {760, 12}, theme.colors.panelLight);
    bar.cornerRadius = 6;
    place(bar, {0.5f, 0}, {0, 88});
    timeFill_ = &b.image("AdTimeFill", bar.transform(), {760, 12}, theme.colors.primary);
    timeFill_->cornerRadius = 6;
    // Lets `update` shorten the bar through its fill amount alone. It has the same 760 by 12 size
    // as the track under it, so an amount of 1 covers the track exactly.
    timeFill_->filled = true;
    countdown_ = &b.text("AdCountdown", c, "", theme.fontSizes.small, {400, 40});
    countdown_->bold = true;
    place(*countdown_, {0.5f, 0}, {0, 48});

    close_ = &b.button("AdCloseButton", c, "", {64, 64}, engine::ui::ButtonStyle::Secondary, Icon::Close);
    place(*close_, {1, 1}, {-52, -52});
    // Only asks for the close. The controller's routine that began the advert ends it, and the
    // panel then disappears through `update`.
    close_->onClick.addListener([] { HouseAdvert::requestClose(); });
}

// The strip's text and icon are fixed, so `update` only has to switch the whole object on and off.
void HouseAdvertView::buildBanner(engine::GameObject& canvas) {
    UiBuilder b;
    const engine::ui::Theme& theme = b.theme();
    engine::ui::Image& strip = b.panel("HouseBanner", canvas.transform(), {728, 90});
    strip.shadowSize = theme.shadow * 0.5f;
    place(strip, {0.5f, 0}, {0, 53});
    banner_ = &strip.gameObject();
    engine::ui::Image& tag = b.image("BannerTag", strip.transform(), {56, 30}, theme.colors.gold);
    tag.cornerRadius = 8;
    place(tag, {0, 1}, {40, -22});
    engine::ui::Text& ad = b.text("BannerTagText", tag.transform(), "AD", theme.fontSizes.small * 0.8f, {56, 30});
    ad.bold = true;
    ad.color = theme.colors.background;
    place(b.icon("BannerIcon", strip.transform(), Icon::Coin, 56), {0, 0.5f}, {108, 0});
    engine::ui::Text& line = b.text("AdBannerText", strip.transform(),
                                    "<b>Daily missions</b>: three new challenges every day", theme.fontSizes.small,
                                    {560, 60});
    line.alignment = TextAlign::MiddleLeft;
    place(line, {0, 0.5f}, {430, -4});
}

void HouseAdvertView::showPromotion(int index) {
    // Wraps round the table: with three promotions, indexes 0, 1, 2, 3 show rows 0, 1, 2, 0. The
    // index must not be negative.
    const Promotion& p = kPromotions[index % kPromotionCount];
    headline_->setText(p.headline);
    body_->setText(p.body);
    promoIcon_->sprite = engine::ui::IconFactory::sprite(p.icon);
}

void HouseAdvertView::update() {
    // A null `panel_` means nothing is built yet. `build` sets all the widget pointers together,
    // so the code below this block can use them unchecked.
    if (!panel_) {
        const BannerViewController* banner = BannerViewController::instance.get();
        const bool wanted = HouseAdvert::isShowing() || (banner && banner->isVisible());
        // Frames below `kFirstFrames` are skipped unless something must be shown at once.
        if (!wanted && engine::Engine::current().time().frameCount() < uint64_t(kFirstFrames)) return;
        build();
    }
    const bool showing = HouseAdvert::isShowing();
    // The panel's own active flag serves as the previous state, so the block runs on a change, not
    // on every frame of an advert.
    if (showing != panel_->activeSelf()) {
        panel_->setActive(showing);
        if (showing) {
            // Taken once, as the full length of the bar. The lower bound keeps the division below
            // from dividing by zero when the countdown is already at its end.
            shownFor_ = std::max(HouseAdvert::secondsLeft(), 0.01f);
            showPromotion(shown_++);
        }
    }
    if (showing) {
        const bool rewarded = HouseAdvert::kind() == AdKind::Rewarded;
        const float left = HouseAdvert::secondsLeft();
        kindText_->setText(rewarded ? "Rewarded advert" : "Advert");
        countdown_->setText(countdownText(rewarded, left));
        // The share still to go: 4 seconds left of 10 gives 0.4.
        timeFill_->setFillAmount(left / shownFor_);
        close_->setInteractable(HouseAdvert::closable());
    }
    // Looked up again on each call, since the controller may be missing; the banner then counts as
    // hidden.
    const BannerViewController* bannerController = BannerViewController::instance.get();
    const bool bannerShown = bannerController && bannerController->isVisible();
    if (bannerShown != banner_->activeSelf()) banner_->setActive(bannerShown);
}

}  // namespace game
