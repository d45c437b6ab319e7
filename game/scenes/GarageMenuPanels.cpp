/*
 * Adds the garage, rider and upgrade screens to the main menu. For the two shops, ShopScreen
 * builds the look, and the code here hands its pieces to a panel controller, fills the
 * controller's lists from a catalog and binds the buttons. The garage comes before the upgrades,
 * which need its controller and the button that opens them. Finished screens go into the menu's
 * UIPanels by slot, and button callbacks reach the panels through Ref handles tested when they
 * run.
 */
#include "game/scenes/GarageMenuPanels.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/RewardedAdController.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"
#include "game/daily/DailyBonusManager.h"
#include "game/frontend/MenuBackKey.h"
#include "game/frontend/TopPanel.h"
#include "game/garage/ButtonStateLook.h"
#include "game/garage/CharacterList.h"
#include "game/garage/CharacterPanel.h"
#include "game/garage/GarageContent.h"
#include "game/garage/GaragePanelController.h"
#include "game/garage/PictureStudio.h"
#include "game/garage/ShopScreen.h"
#include "game/garage/ShownItemLine.h"
#include "game/garage/UpgradeScreen.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModel.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/MenuStage.h"
#include "game/scenes/SceneContext.h"
#include "game/state/GameData.h"

namespace game::GarageMenuPanels {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Icon;
using engine::ui::UiBuilder;

constexpr int kUpgradeSlot = 4;
constexpr engine::Color kPictureBackground{0.25f, 0.3f, 0.41f, 1};
// A three-quarter view of a bicycle's right side, and a rider from the waist up.
const PictureStudio::Shot kBicycleShot{{2.3f, 0.95f, 1.0f}, {0, 0.55f, 0.02f}, 30, 256, 176, kPictureBackground};
const PictureStudio::Shot kRiderShot{{0.45f, 1.5f, 1.9f}, {0, 1.22f, 0}, 34, 256, 176, kPictureBackground};

// Ignores a null button, so callers can bind optional ones without a check.
void Bind(Button* button, std::function<void()> action) {
    if (button) button->onClick.addListener(std::move(action));
}

// One button serves for buying, equipping and showing that an item is equipped. Each label object
// is paired with a face colour. Unlike Bind, this needs the button to exist.
void StateLook(const ShopScreen::Built& shop, const engine::ui::Theme& theme) {
    auto& look = shop.statButton->gameObject().addComponent<ButtonStateLook>();
    look.face = shop.statButton->getComponent<engine::ui::Image>();
    look.states = {{shop.buy, theme.colors.primary},
                   {shop.equip, theme.colors.success},
                   {shop.equipped, engine::Color{0.3f, 0.36f, 0.48f, 1}}};
}

// What both panels take alike from their built look.
template <class Panel>
void TakeTiles(Panel& panel, const ShopScreen::Built& shop, std::vector<Ref<GameObject>>& items,
               std::vector<Ref<engine::ui::Text>>& prices) {
    // Fills parallel lists: entry i of each belongs to tile i, so they must grow together and in
    // tile order. Items and prices come in as arguments because the two panels name those lists
    // differently.
    for (const ShopScreen::Tile& tile : shop.tiles) {
        items.emplace_back(tile.face);
        panel.ItemImage.emplace_back(tile.picture);
        prices.emplace_back(tile.price);
        panel.coinUI.emplace_back(tile.locked);
        panel.equipText.emplace_back(tile.owned);
        panel.equipedText.emplace_back(tile.equipped);
        panel.glow.emplace_back(tile.glow);
    }
    panel.coinUIObj = shop.buy;
    panel.equipTextObj = shop.equip;
    panel.equipedTextObj = shop.equipped;
    panel.WatchAdsButton = &shop.advert->gameObject();
    panel.watchAdCountText = shop.advertCount;
    panel.currencyIconImage = shop.buyIcon;
}

// Hands the button labelled UPGRADES back through upgradesButton, for BuildUpgrades to bind once
// its screen exists. The equipped bicycle is shown last, when lists, models and widgets are all in
// place.
GaragePanelController& BuildGarage(UiBuilder& ui, const MenuScene::Extension& menu, const GarageContent& content,
                                   MenuBackKey* back, Button*& upgradesButton) {
    // Without a catalog the screen is still built, but the names, prices and ratings stay empty
    // and no pictures are taken.
    const BicycleCatalog* catalog = menu.context.bicycles();
    const int count = catalog ? catalog->count() : 0;
    // The row sizes add up to 18 tiles. The order of the three labels fixes the order of shop.bars
    // and shop.barTexts.
    ShopScreen::Layout layout{"GaragePanel", {5, 5, 5, 3}, {"SPEED", "GRIP", "JUMP"},
                              true,          "UPGRADES",   "CHOOSE A TRACK"};
    const ShopScreen::Built shop = ShopScreen::Build(ui, menu.canvas, layout);
    auto& garage = shop.panel->addComponent<GaragePanelController>();
    TakeTiles(garage, shop, garage.BicycleItems, garage.BicycleGemText);
    for (GameObject* row : shop.typeRows) garage.BicycleTypePanel.emplace_back(row);
    for (engine::ui::Image* mark : shop.marks) garage.indicators.emplace_back(mark);
    garage.BicycleHeaderText = content.bicycleTypes;
    garage.BicycleHeaderPanel = shop.header;
    garage.coin = engine::ui::IconFactory::sprite(Icon::Coin);
    garage.Gem = engine::ui::IconFactory::sprite(Icon::Gem);
    // One entry per bicycle goes into every list, in catalog order, so a tile's number finds its
    // price, name, description and ratings alike.
    for (int i = 0; catalog && i < count; ++i) {
        const BicycleTemplate& b = catalog->bicycles()[size_t(i)];
        garage.bicycleBuyData.push_back({b.price.isGems, b.price.prizeAmount});
        garage.bicyclesNamesList.push_back(b.name);
        garage.BikeDiscription.push_back(b.description);
        garage.BikeSpeedvalue.push_back(b.ratings.speed);
        garage.BikeGripValue.push_back(b.ratings.grip);
        garage.BikeJumpValue.push_back(b.ratings.jump);
    }
    // The lambda builds bicycle i under the transform it is given. It holds the catalog by
    // pointer, so the catalog must still exist whenever it is called.
    if (catalog)
        garage.BikeImageList = PictureStudio::Take(
            "BicyclePictures", count, kBicycleShot, [catalog](int i, engine::Transform& set) {
                BicycleModelBuilder::Shared().Build(catalog->bicycles()[size_t(i)], set);
            });
    // The models must stand in catalog order as well. A menu without a stage leaves BicycleFBX
    // empty.
    if (menu.stage)
        for (GameObject* model : menu.stage->bicycles) garage.BicycleFBX.emplace_back(model);
    garage.bicycleName = shop.name;
    garage.BikeDis = shop.description;
    garage.bikeStatCurrencyText = shop.buyPrice;
    // Bars 0, 1 and 2 are SPEED, GRIP and JUMP as the layout lists them; changing the order there
    // means changing it here.
    garage.BikeSpeedslider = shop.bars[0];
    garage.BikeGripSlider = shop.bars[1];
    garage.BikeJumpSlider = shop.bars[2];
    garage.Bikespeedtext = shop.barTexts[0];
    garage.BikeGripText = shop.barTexts[1];
    garage.BikeJumpText = shop.barTexts[2];
    garage.TryButton = &shop.tryButton->gameObject();
    upgradesButton = shop.secondary;
    StateLook(shop, ui.theme());

    // Callbacks capture these handles instead of raw references and test them on every call, so a
    // handle that has become empty makes the click do nothing.
    Ref<GaragePanelController> g = &garage;
    Ref<TopPanel> m = &menu.menu;
    for (size_t i = 0; i < shop.tiles.size(); ++i)
        Bind(shop.tiles[i].button, [g, i] {
            // i is captured by value, so each tile keeps its own number: the seventh tile calls
            // OnBicycleTap(6).
            if (g) g->OnBicycleTap(int(i));
        });
    Bind(shop.previous, [g] {
        if (g) g->PreviousBicycleType();
    });
    Bind(shop.next, [g] {
        if (g) g->NextBicycleType();
    });
    Bind(shop.statButton, [g] {
        if (g) g->OnBicycleStatButton();
    });
    Bind(shop.advert, [g] {
        if (g) g->UnlockBikeWithAD();
    });
    Bind(shop.tryButton, [g] {
        if (g) g->OntryBike();
    });
    Bind(shop.continueButton, [m] {
        if (m) m->OnClickMapBtn();
    });

    const auto coins = ShopScreen::BuildPopup(ui, "NotEnoughCoinsPopup", "Not enough coins",
                                              "Watch an advert for 1000 coins, or win races to earn more.", "GET COINS",
                                              Icon::Play);
    const auto gems = ShopScreen::BuildPopup(ui, "NotEnoughGemsPopup", "Not enough gems",
                                             "Watch an advert for 20 gems, or find gems out on the tracks.", "GET GEMS",
                                             Icon::Play);
    garage.NotEnoughCoinsPopup = coins.canvas;
    garage.NotEnoughGemsPopup = gems.canvas;
    Ref<GameObject> coinsPopup = coins.canvas, gemsPopup = gems.canvas;
    // Makes a closing callback for whichever popup it is given; the inner lambda keeps its own
    // copy of the handle, since the parameter is gone by the time of the click.
    const auto hide = [](Ref<GameObject> popup) {
        return [popup] {
            if (popup) popup->setActive(false);
        };
    };
    Bind(coins.close, hide(coinsPopup));
    Bind(gems.close, hide(gemsPopup));
    // The menu starts the advert and the garage is told of it before the popup is hidden.
    Bind(coins.action, [m, g, coinsPopup] {
        if (m) m->AdforCoins();
        if (g) g->OnAdCoins();
        if (coinsPopup) coinsPopup->setActive(false);
    });
    Bind(gems.action, [m, g] {
        if (m) m->AdforGems();
        if (g) g->OnAdGems();
    });
    // Being in this list lets the menu's Back close an open popup first. A menu without a
    // MenuBackKey just goes without.
    if (back) {
        back->popups.emplace_back(coins.canvas);
        back->popups.emplace_back(gems.canvas);
    }
    // A bicycle given by the daily bonus shows as owned at once.
    DailyBonusManager::bicycleUnlocked.connect(garage, [g](int) {
        // The signal's bicycle number is not used: the garage checks its unlock status as a whole.
        if (g) g->OnCheckBicycleUnlockStatus();
    });
    // Assigns by index, so UIPanels must already be long enough; Build sees to that before calling
    // here.
    menu.menu.UIPanels[TopPanel::Garage] = shop.panel;
    // The menu starts with the equipped bicycle on show, and on the stand.
    garage.ShowEquipped();
    return garage;
}

// Follows the same steps as BuildGarage, but the shared rider catalog is a reference, so there is
// no case without one. The models on the stage are handled last because they are optional.
void BuildRiders(UiBuilder& ui, const MenuScene::Extension& menu, const GarageContent& content, MenuBackKey* back) {
    const RiderCatalog& catalog = RiderCatalog::Shared();
    // Rows of 4, 4 and 2 hold the 10 riders and agree with RiderTemplate::TypeOfIndex: 0-3, 4-7
    // and 8-9.
    ShopScreen::Layout layout{"RiderPanel", {4, 4, 2},   {"STAMINA", "POWER", "SKILL"},
                              false,        "BACK HOME", "CHOOSE A TRACK"};
    const ShopScreen::Built shop = ShopScreen::Build(ui, menu.canvas, layout);
    auto& riders = shop.panel->addComponent<CharacterPanel>();
    TakeTiles(riders, shop, riders.CharacterItems, riders.CharacterGemText);
    for (GameObject* row : shop.typeRows) riders.CharacterTypePanel.emplace_back(row);
    // This panel keeps the marks as objects, where the garage keeps the images themselves.
    for (engine::ui::Image* mark : shop.marks) riders.indicators.emplace_back(&mark->gameObject());
    riders.CharacterHeaderNames = content.riderTypes;
    riders.CharacterHeaderPanel = shop.header;
    riders.coin = engine::ui::IconFactory::sprite(Icon::Coin);
    riders.gem = engine::ui::IconFactory::sprite(Icon::Gem);
    // As in the garage, every list gets one entry per rider in catalog order, and a tile's number
    // is the index into them.
    for (const RiderTemplate& r : catalog.riders()) {
        riders.riderBuyData.push_back({r.price.isGem, r.price.amountPrize});
        riders.CharactersNamesList.push_back(r.name);
        riders.CharacterDescriptionText.push_back(r.description);
        riders.CharacterStaminaValue.push_back(r.ratings.stamina);
        riders.CharacterPowerValue.push_back(r.ratings.power);
        riders.CharacterSkillValue.push_back(r.ratings.skill);
    }
    riders.CharacterImageList = PictureStudio::Take(
        "RiderPictures", catalog.count(), kRiderShot, [&catalog](int i, engine::Transform& set) {
            RiderModel model = RiderModel::Build(catalog.riders()[size_t(i)], set);
            // The rig's weight goes to 0 before the pose is played, so the portrait shows the
            // OffBike pose without the rig's pull.
            model.rig->setWeight(0);
            model.animator->play("OffBike");
        });
    // The same pictures serve the tiles and the stat view, so this has to follow the Take call.
    riders.riderStatSprites = riders.CharacterImageList;
    riders.CharacterName = shop.name;
    // The panel leaves the description to the scene: the line of the rider on show.
    riders.CharacterDescription = shop.description;
    auto& line = shop.panel->addComponent<ShownItemLine>();
    line.text = shop.description;
    // Taken after the catalog loop, when the descriptions are filled in.
    line.lines = riders.CharacterDescriptionText;
    // A function and not a number, so each call reads the current rider from GameData.
    line.shown = [] { return GameData::GetCurrentCharacterIndex(); };
    riders.statCurrencyText = shop.buyPrice;
    // Bars follow the layout's labels: 0 is STAMINA, 1 is POWER and 2 is SKILL.
    riders.CharacterStaminaSlider = shop.bars[0];
    riders.CharacterPowerSlider = shop.bars[1];
    riders.CharacterSkillSlider = shop.bars[2];
    riders.CharacterStaminaText = shop.barTexts[0];
    riders.CharacterPowerText = shop.barTexts[1];
    riders.CharacterSkillsText = shop.barTexts[2];
    StateLook(shop, ui.theme());

    Ref<CharacterPanel> p = &riders;
    Ref<TopPanel> m = &menu.menu;
    for (size_t i = 0; i < shop.tiles.size(); ++i)
        Bind(shop.tiles[i].button, [p, i] {
            if (p) p->OnCharacterTap(int(i));
        });
    Bind(shop.previous, [p] {
        if (p) p->PreviousCharacterType();
    });
    Bind(shop.next, [p] {
        if (p) p->NextCharacterType();
    });
    Bind(shop.statButton, [p] {
        if (p) p->OnRiderStatButton();
    });
    Bind(shop.advert, [p] {
        if (p) p->UnlockBikeWithAD();
    });
    // The secondary button, which opens the upgrades in the garage, leads back to the home panel
    // here.
    Bind(shop.secondary, [m] {
        if (m) m->OnClickHomeBtn();
    });
    Bind(shop.continueButton, [m] {
        if (m) m->OnClickMapBtn();
    });

    const auto coins = ShopScreen::BuildPopup(ui, "RiderNotEnoughCoinsPopup", "Not enough coins",
                                              "Watch an advert for 1000 coins, or win races to earn more.", "GET COINS",
                                              Icon::Play);
    const auto gems = ShopScreen::BuildPopup(ui, "RiderNotEnoughGemsPopup", "Not enough gems",
                                             "Watch an advert for 20 gems, or find gems out on the tracks.", "GET GEMS",
                                             Icon::Play);
    riders.NotEnoughCoinsPopup = coins.canvas;
    riders.NotEnoughGemsPopup = gems.canvas;
    Ref<GameObject> coinsPopup = coins.canvas, gemsPopup = gems.canvas;
    Bind(coins.close, [coinsPopup] {
        if (coinsPopup) coinsPopup->setActive(false);
    });
    Bind(gems.close, [gemsPopup] {
        if (gemsPopup) gemsPopup->setActive(false);
    });
    Bind(coins.action, [m, coinsPopup] {
        if (m) m->AdforCoins();
        if (coinsPopup) coinsPopup->setActive(false);
    });
    Bind(gems.action, [p] {
        // There may be no advert controller; the click then does nothing.
        if (!p || !RewardedAdController::instance) return;
        // The panel is tested again inside, because the reward can arrive after the click has
        // returned and the panel may be gone by then.
        RewardedAdController::instance->ShowAd([p] {
            if (p) p->OnWatchAdRward();
        });
    });
    if (back) {
        back->popups.emplace_back(coins.canvas);
        back->popups.emplace_back(gems.canvas);
    }
    menu.menu.UIPanels[TopPanel::Riders] = shop.panel;

    // A menu without a stage or rider mount stops here with the panel already registered and
    // working. Whatever does not need the models belongs above this line.
    if (!menu.stage || !menu.stage->riderMount) return;
    auto& stage = menu.stage->riderMount->addComponent<CharacterList>();
    // The models go in first, so that CharacterEquipped finds the list filled.
    for (GameObject* model : menu.stage->riders) stage.Characters.emplace_back(model);
    stage.CharacterEquipped();
}

// The upgrades have no tab of their own in the menu: they open from the garage and go back to it,
// which is why the garage controller and its button are passed in.
void BuildUpgrades(UiBuilder& ui, const MenuScene::Extension& menu, const GarageContent& content, MenuBackKey* back,
                   GaragePanelController& garage, Button* open) {
    const UpgradeScreen::Built upgrades = UpgradeScreen::Build(ui, menu.canvas, content);
    if (back) back->popups.emplace_back(upgrades.popup);
    menu.menu.UIPanels[kUpgradeSlot] = upgrades.panel;
    Ref<TopPanel> m = &menu.menu;
    Ref<GameObject> panel = upgrades.panel, garagePanel = &garage.gameObject();
    // Under the bicycles tab: the stand stays posed as in the garage.
    Bind(open, [m, panel, garagePanel] {
        // The tab switch comes first, and the next two lines then swap the garage for the
        // upgrades. In the other order the switch could undo the swap. The back button runs the
        // same switch alone to return to the garage.
        if (!m) return;
        m->OnClickBicycleBtn();
        if (garagePanel) garagePanel->setActive(false);
        if (panel) panel->setActive(true);
    });
    Bind(upgrades.back, [m] {
        if (m) m->OnClickBicycleBtn();
    });
}

// Runs when the menu scene is built. All three screens share one GarageContent, loaded from the
// content folder or, without one, taken from the built-in lists.
void Build(const MenuScene::Extension& menu) {
    // Grows the list so that slot 4 exists: 3 entries become 5, while a longer list is left as it
    // is.
    if (menu.menu.UIPanels.size() <= size_t(kUpgradeSlot)) menu.menu.UIPanels.resize(size_t(kUpgradeSlot) + 1);
    const GarageContent content = menu.context.hasContent() ? GarageContent::Load(menu.context.content())
                                                            : GarageContent::BuiltIn();
    UiBuilder ui;
    auto* back = menu.menu.getComponent<MenuBackKey>();
    // Filled in by BuildGarage and used by BuildUpgrades, so those two calls must keep their
    // order.
    Button* upgrades = nullptr;
    GaragePanelController& garage = BuildGarage(ui, menu, content, back, upgrades);
    BuildRiders(ui, menu, content, back);
    BuildUpgrades(ui, menu, content, back, garage, upgrades);
}

}  // namespace

void Register() {
    // The static's initializer runs on the first call only, so later calls do not add the builder
    // again and the menu does not get every screen twice.
    static const bool registered = [] {
        MenuScene::AddPanelBuilder(Build);
        return true;
    }();
    (void)registered;
}

}  // namespace game::GarageMenuPanels
