// The daily panels drawn headless: each is photographed next to the test programs (for a look)
// and checked where its parts should show the theme's colours.
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/daily/DailyMissionManager.h"
#include "game/daily/DailyMissionPanel.h"
#include "game/daily/DailyMissionPopUp.h"
#include "game/daily/DailyMissionPopUpPanel.h"
#include "game/daily/DailyMissionUIData.h"
#include "tests/daily/DailyFixture.h"

namespace {

using engine::Prefs;
using engine::Rgba8;

// Renders each panel without a window and compares the colours of chosen pixels. Photograph runs a
// frame, lays the widgets out, renders, saves the picture and returns it; At then turns a widget's
// centre into a pixel of that picture. The centre comes from the latest layout, so a widget should
// be sampled before anything moves it. The checks compare channels by a margin instead of matching
// exact colours, which leaves room for shading and blending.
class PanelPicture : public test::DailyFixture {
protected:
    engine::Image Photograph(const std::string& name) {
        auto& renderer = engine_->service<engine::Renderer>();
        EXPECT_EQ(renderer.openHeadless(1280, 720), "");
        Frames(1);
        // The layout uses the same 1280 by 720 as the renderer; otherwise the points At computes
        // would not match the picture's pixels.
        engine_->service<engine::ui::UiSystem>().layout(1280, 720);
        const engine::Image image = renderer.renderToImage();
        image.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/daily-" + name + ".png");
        return image;
    }
    // The colour at the centre of a widget (screen points count from the bottom, rows from the top).
    static Rgba8 At(const engine::Image& image, engine::GameObject& widget, engine::Vec2 offset = {0, 0}) {
        const engine::Vec2 p = engine::ui::UiBuilder::rect(widget).screenCenter() + offset;
        // In a picture 720 rows high, a point at y 0 is row 719 and one at y 719 is row 0.
        return image.at(int(p.x), image.height() - 1 - int(p.y));
    }
};

TEST_F(PanelPicture, TheCalendarShowsTheDaysRewardGlowingWithItsClaimButton) {
    // One day holds a bicycle, so the saved picture shows that kind of reward too; the colour
    // checks sample days 0, 2 and 4.
    content.calendar[3] = {game::DailyRewardsType::bikes, 0};
    Launch();
    // Two launches are needed, because a single one after 48 hours would move the week by one day.
    Launch(24);
    Launch(24);  // day 2 of the week, days 0 and 1 past
    Seconds(1.2);
    bonus.openButton->click();
    const engine::Image image = Photograph("calendar");
    const Rgba8 claim = At(image, Claim(2).gameObject(), {0, -18});
    EXPECT_GT(claim.g, claim.r + 60) << "the claim button is green";
    const Rgba8 glow = At(image, *Entry(2).RewardGlow, {0, 158});
    EXPECT_GT(glow.r, 150);
    EXPECT_GT(glow.r, glow.b + 60) << "the day's entry glows gold";
    // The coins' pictures, 96 points below the day captions.
    const Rgba8 past = At(image, Entry(0).rewardStatusText->gameObject(), {0, -96});
    const Rgba8 waiting = At(image, Entry(4).rewardStatusText->gameObject(), {0, -96});
    // The sum of the three channels serves as brightness, so the check does not depend on the
    // tint's hue.
    EXPECT_LT(past.r + past.g + past.b, waiting.r + waiting.g + waiting.b) << "a past day is tinted darker";

    Claim(2).click();
    const engine::Image claimed = Photograph("calendar-claimed");
    const Rgba8 coin = At(claimed, Entry(2).rewardStatusText->gameObject(), {0, -96});
    // The waiting day's colour still comes from the photograph taken before the claim.
    EXPECT_LT(coin.r + coin.g + coin.b, waiting.r + waiting.g + waiting.b) << "a claimed day is tinted too";
}

TEST_F(PanelPicture, TheMissionsShowTheirProgressAndACompleteOneOffersItsClaim) {
    using game::DailyMissionManager;
    Launch(0, [this] {
        // The stored order puts mission 4 in the first slot and mission 0 in the second. LastDate
        // holds the present day, so that order stands instead of a new draw.
        Prefs::SetString("ShuffleList", "4,0,3,1,2,5");
        Prefs::SetString("LastDate", DailyMissionManager::DateText(clock));
        Prefs::SetInt(DailyMissionManager::ProgressKey(4), 3);
        Prefs::SetInt(DailyMissionManager::ProgressKey(0), 2);
    });
    Seconds(1.2);
    game::DailyMissionPanel missions = game::DailyMissionPanel::Build(engine::GameObject::find("Menu")->transform(),
                                                                      content);
    missions.openButton->click();
    Seconds(0.6);
    const engine::Image image = Photograph("missions");
    auto& slots = missions.manager->missionUIDatas;
    const Rgba8 claim = At(image, slots[0]->missionData.claimBtn->gameObject());
    EXPECT_GT(claim.g, claim.r + 60) << "the complete mission's claim button is green";
    const Rgba8 done = At(image, slots[0]->missionData.bgImage->gameObject(), {-150, -50});
    const Rgba8 open = At(image, slots[1]->missionData.bgImage->gameObject(), {-150, -50});
    EXPECT_NE(done, open) << "a complete mission's slot has its own background";
    // Two thirds of a bar end a sixth of its width right of the centre, so a point 150 to the left
    // lies in the fill and one 150 to the right lies beyond it.
    const Rgba8 filled = At(image, slots[1]->missionData.progressFillImage->gameObject(), {-150, 0});
    const Rgba8 empty = At(image, slots[1]->missionData.progressFillImage->gameObject(), {150, 0});
    EXPECT_GT(filled.g, empty.g + 60) << "two of three races fill the bar two thirds";

    // On the keys, a ring marks the button that Return would press: the first one shown.
    engine_->service<engine::Input>().simulateKeyDown(engine::Key::DownArrow);
    Frames(1);
    const engine::Image focused = Photograph("missions-focus");
    const Rgba8 ringed = At(focused, slots[0]->missionData.claimBtn->gameObject());
    // The same point is compared before and after the key press, so the rise in blue comes from
    // the ring.
    EXPECT_GT(ringed.b, claim.b + 40) << "the theme's accent lies over the focused button";
}

TEST_F(PanelPicture, ThePopUpShowsOpenMissionsWhiteAndCompleteOnesGreyed) {
    Launch(0, [] {
        // Two finished races complete the first slot's mission, while the second slot is given
        // mission 5, which two races leave open; one picture then holds both states.
        game::GameData::SetRacesFinished(2);
        game::GameData::SetDMission2(5);
    });
    Seconds(1.2);
    game::DailyMissionPopUpPanel popUp = game::DailyMissionPopUpPanel::Build(
        engine::GameObject::find("Menu")->transform(), content);
    Frames(1);
    popUp.openButton->click();
    const engine::Image image = Photograph("popup");
    // Parts of a slot are found by position, the background as child 0 and the frame as child 1,
    // so reordering them in the panel changes what is sampled.
    auto background = [&](int slot) -> engine::GameObject& {
        return popUp.popUp->dailymissions[size_t(slot)]->transform().child(0)->gameObject();
    };
    const Rgba8 done = At(image, background(0), {-250, 40});
    const Rgba8 open = At(image, background(1), {-250, 40});
    EXPECT_GT(open.r, 235) << "an open mission's slot is white";
    EXPECT_LT(done.r, open.r - 25) << "a complete one is greyed";
    const Rgba8 frame = At(image, popUp.popUp->dailymissions[0]->transform().child(1)->gameObject(), {0, 40});
    EXPECT_GT(frame.g, frame.r + 60) << "with the complete mission's green frame";
}

}  // namespace
