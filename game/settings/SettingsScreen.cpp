/*
 * Builds the settings card in code and runs it while it is open. Build makes the canvas, the tabs
 * and the pages, and stores a Ref in the screen or its panels for each control that must change
 * later; click handlers hold Refs too and test them before use. A choice on the display page goes
 * to DisplaySettings, and RefreshDisplay then paints the buttons from what the settings report.
 * Open and Close switch the card and hold or release the scene's own key handlers. update only
 * notes a wish to close, and lateUpdate carries it out and starts the volumes on its first run.
 */
#include "game/settings/SettingsScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/MyAudioManager.h"
#include "game/camera/BicycleCamera.h"
#include "game/frontend/ScreenFit.h"
#include "game/race/GameManager.h"
#include "game/settings/BindingsPanel.h"
#include "game/settings/DisplaySettings.h"
#include "game/settings/QualityChoice.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/ShowFps.h"
#include "game/settings/SliderKeys.h"
#include "game/settings/Socials.h"
#include "game/settings/VolumeControl.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ButtonStyle;
using engine::ui::Icon;
using engine::ui::Image;
using engine::ui::Text;
using engine::ui::TextAlign;
using engine::ui::UiBuilder;

// Positions are measured from the card's top left corner with y growing upward, so rows go down by
// subtracting kRowStep: the display page's five rows stand at -178, -244, -310, -376 and -442 of
// the card's 660.
constexpr Vec2 kCardSize{1120, 660};
constexpr float kLabelX = 40;
constexpr float kControlsX = 290;
constexpr float kFirstRowY = -178;
constexpr float kRowStep = 66;

// From the card's top left corner.
engine::ui::RectTransform& PlaceTopLeft(GameObject& g, Vec2 offset) {
    // The offset reaches the element's left edge at half its height, so a 44-high label, a 52-high
    // slider row and a 54-high button given the same y share one centre line.
    return UiBuilder::place(g, {0, 1}, {0, 0.5f}, offset);
}

Text& RowLabel(UiBuilder& ui, Transform& page, const std::string& caption, float y) {
    Text& t = ui.label("Label", page, caption, ui.theme().fontSizes.small + 2, {240, 44});
    t.bold = true;
    t.color = ui.theme().colors.textDim;
    PlaceTopLeft(t.gameObject(), {kLabelX, y});
    return t;
}

// A flat option button: its face shows the choice by colour, not by a gradient.
Button& Option(UiBuilder& ui, Transform& parent, const std::string& name, const std::string& caption, Vec2 size,
               float x, float y) {
    Button& b = ui.button(name, parent, caption, size, ButtonStyle::Secondary);
    Image* face = b.getComponent<Image>();
    face->bottomColor.reset();
    face->shadowSize = 0;
    // Only the first child is looked at here, as it holds the caption of a button built without an
    // icon; buttons that need another size set it afterwards through CaptionOf.
    if (auto* label = b.transform().child(0)->gameObject().getComponent<Text>()) label->fontSize = 24;
    PlaceTopLeft(b.gameObject(), {x, y});
    return b;
}

Text* CaptionOf(Button& b) {
    // Searches direct children only, so the check mark's own text, which sits a level deeper, is
    // never taken for the caption. Callers test for null.
    for (int i = 0; i < b.transform().childCount(); ++i)
        if (auto* t = b.transform().child(i)->gameObject().getComponent<Text>()) return t;
    return nullptr;
}

void Choose(const std::vector<Ref<Image>>& faces, int chosen) {
    const auto& theme = engine::ui::Theme::current();
    // Paints every face on each call, so the earlier choice loses its colour without being
    // remembered. An index outside the list, such as -1, leaves all of them unselected.
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i]) faces[i]->color = int(i) == chosen ? theme.colors.primary : theme.colors.panelLight;
}

// A check box for an option: an empty box, and a box with its check mark.
void CheckBox(UiBuilder& ui, Transform& button, Ref<GameObject>& checked, Ref<GameObject>& empty) {
    const auto& theme = ui.theme();
    Image& box = ui.image("EmptyBox", button, Vec2(26), theme.colors.background);
    box.cornerRadius = 6;
    // Neither the box nor the tick takes pointer hits, so a click on them still counts as a click
    // on the option button beneath.
    box.raycastTarget = false;
    UiBuilder::place(box.gameObject(), {0, 0.5f}, {0, 0.5f}, {14, 0});
    Image& tick = ui.image("CheckMark", button, Vec2(26), theme.colors.accent);
    tick.cornerRadius = 6;
    tick.raycastTarget = false;
    // The tick lies exactly over the empty box, so switching between the two objects does not move
    // anything in the button.
    UiBuilder::place(tick.gameObject(), {0, 0.5f}, {0, 0.5f}, {14, 0});
    Text& mark = ui.text("Tick", tick.transform(), "\xE2\x9C\x93", 24, Vec2(26));
    mark.bold = true;
    mark.color = theme.colors.background;
    // The caller's Refs are filled here, so for the quality options the vectors must have their
    // final size before this is called.
    checked = &tick.gameObject();
    empty = &box.gameObject();
}

// A slider with its percentage, on a row the focus keys reach (left and right move it).
engine::ui::Slider& SliderRow(UiBuilder& ui, Transform& page, const std::string& name, float y, Text*& percent) {
    const auto& theme = ui.theme();
    Image& row = ui.image(name + "Row", page, {560, 52}, Color{1, 1, 1, 0.04f});
    row.cornerRadius = 14;
    PlaceTopLeft(row.gameObject(), {kControlsX, y});
    // This button has no click action. It is there so that the focus ring can stop on the row, and
    // SliderKeys compares the navigator's focused button with it before it moves the slider.
    Button& focus = row.gameObject().addComponent<Button>();
    focus.targetGraphic = &row;
    engine::ui::Slider& slider = ui.slider(name, row.transform(), {400, 18});
    UiBuilder::place(slider.gameObject(), {0, 0.5f}, {0, 0.5f}, {22, 0});
    Text& p = ui.label(name + "Percent", row.transform(), "100%", theme.fontSizes.body, {110, 44},
                       TextAlign::MiddleRight);
    p.bold = true;
    UiBuilder::place(p.gameObject(), {1, 0.5f}, {1, 0.5f}, {-14, 0});
    // Handed back through the reference parameter, since the return value is already the slider;
    // the caller stores both.
    percent = &p;
    auto& keys = row.gameObject().addComponent<SliderKeys>();
    keys.slider = &slider;
    keys.focus = &focus;
    return slider;
}

template <class F>
void Bind(Button& b, F&& action) {
    b.onClick.addListener(std::forward<F>(action));
}

GameObject& NewPage(UiBuilder& ui, Transform& card, const std::string& name) {
    GameObject& page = ui.node(name, card, Vec2(0));
    // The page covers the whole card, so offsets from the page's corner equal offsets from the
    // card's. It stays hidden until ShowPage picks it.
    UiBuilder::rect(page).stretchToParent();
    page.setActive(false);
    return page;
}

void BuildGamePage(UiBuilder& ui, SettingsScreen& screen, Transform& card) {
    const auto& theme = ui.theme();
    GameObject& page = NewPage(ui, card, "GamePage");
    Transform& p = page.transform();
    // ShowPage finds a page by its index in this list, so the builders must run in the order of
    // the Page enum.
    screen.pages.emplace_back(&page);
    // The panel component sits on the card while its buttons sit on the page, so hiding the page
    // for another tab does not switch the component off.
    auto& panel = card.gameObject().addComponent<SettingsPanel>();
    panel.URPSettings = &engine::Engine::current().service<engine::Renderer>().quality();
    screen.panel = &panel;
    Ref<SettingsPanel> sp = &panel;

    float y = kFirstRowY;
    RowLabel(ui, p, "CONTROLS", y);
    // The same two theme colours that Choose uses, so the scheme buttons, which the panel paints
    // itself, match the tabs and the display choices.
    panel.ControlsBG = theme.colors.panelLight;
    panel.ControlsBGHighlighted = theme.colors.primary;
    // All four slots exist although three buttons are made: slot 2 keeps empty Refs, so code that
    // walks these lists has to test each entry.
    panel.ControlsImage.resize(4);
    panel.ControlsText.resize(4);
    // The tilt layout is the stored third scheme, which the slider slot stores.
    const struct {
        const char* name;
        const char* caption;
        int slot;
        void (SettingsPanel::*action)();
    } schemes[] = {{"ControlsButtons", "BUTTONS", 0, &SettingsPanel::OnClickCTRLButtons},
                   {"ControlsJoystick", "JOYSTICK", 1, &SettingsPanel::OnClickCTRLJoystick},
                   {"ControlsTilt", "TILT", 3, &SettingsPanel::OnClickCTRLSlider}};
    for (int i = 0; i < 3; ++i) {
        // Buttons 240 wide at a step of 256 leave gaps of 16: they start at 290, 546 and 802, and
        // the last ends at 1042, inside the card's 1120.
        Button& b = Option(ui, p, schemes[i].name, schemes[i].caption, {240, 54}, kControlsX + float(i) * 256, y);
        panel.ControlsImage[size_t(schemes[i].slot)] = b.getComponent<Image>();
        panel.ControlsText[size_t(schemes[i].slot)] = CaptionOf(b);
        // Copied out of the local table, because the handler runs long after this function has
        // returned.
        auto action = schemes[i].action;
        Bind(b, [sp, action] {
            if (sp) (sp.get()->*action)();
        });
    }

    y -= kRowStep;
    RowLabel(ui, p, "TEXTURES", y);
    // By stored quality: 0 full detail, 1 half, 2 quarter.
    const struct {
        const char* name;
        const char* caption;
        void (SettingsPanel::*action)();
    } qualities[] = {{"QualityHigh", "FULL", &SettingsPanel::qualitySettingshigh},
                     {"QualityMedium", "HALF", &SettingsPanel::qualitySettingsmedium},
                     {"QualityLow", "QUARTER", &SettingsPanel::qualitySettingslow}};
    panel.selectedIcon.resize(3);
    panel.nonSelectedIcon.resize(3);
    // The position in the table is the stored quality, and it is also the index of the check mark
    // and the empty box, so the entries cannot be reordered for looks alone.
    for (int q = 0; q < 3; ++q) {
        Button& b = Option(ui, p, qualities[q].name, qualities[q].caption, {240, 54}, kControlsX + float(q) * 256, y);
        // Moves the caption to the right, as the check box takes the space from 14 to 40 at the
        // button's left edge.
        if (Text* caption = CaptionOf(b)) UiBuilder::rect(caption->gameObject()).anchoredPosition = {18, 0};
        CheckBox(ui, b.transform(), panel.selectedIcon[size_t(q)], panel.nonSelectedIcon[size_t(q)]);
        auto action = qualities[q].action;
        Ref<SettingsScreen> s = &screen;
        // The panel applies the quality first and the screen refreshes second; the other way round
        // the note would still describe the former quality.
        Bind(b, [sp, s, action] {
            if (sp) (sp.get()->*action)();
            if (s) s->RefreshDisplay();
        });
    }
    Text& note = ui.label("QualityNote", p, "", theme.fontSizes.small, {780, 30});
    note.color = theme.colors.textDim;
    PlaceTopLeft(note.gameObject(), {kControlsX + 4, y - 40});
    screen.qualityNote = &note;

    // The extra 26 makes room for the note, which hangs 40 below the texture row: that row is at
    // -244, the note at -284 and the next row at -336.
    y -= kRowStep + 26;
    RowLabel(ui, p, "STUNT CAMERA", y);
    Button& stunt = Option(ui, p, "StuntCamera", "STUNT CAMERA", {300, 54}, kControlsX, y);
    if (Text* caption = CaptionOf(stunt)) UiBuilder::rect(caption->gameObject()).anchoredPosition = {18, 0};
    CheckBox(ui, stunt.transform(), panel._ScSelectedIcon, panel._ScNonSelectedIcon);
    // No RefreshDisplay is needed here: the two icons were given to the panel, and the screen only
    // decides whether the button can be pressed.
    Bind(stunt, [sp] {
        if (sp) sp->StuntCameraBtn();
    });
    screen.stuntButton = &stunt;
    Text& stuntNote = ui.label("StuntCameraNote", p, "In a race or on the training ground", theme.fontSizes.small,
                               {460, 30});
    stuntNote.color = theme.colors.textDim;
    PlaceTopLeft(stuntNote.gameObject(), {kControlsX + 320, y});
    screen.stuntNote = &stuntNote;

    // Beside the card, not in it: the volumes apply when the scene starts, open or not, once its
    // sources stand (see StartVolumes).
    GameObject& volumeObject = GameObject::create("Volumes", &screen.transform());
    // Switched off before the component is added, and on again only in StartVolumes, when the
    // lists of sources have been filled.
    volumeObject.setActive(false);
    auto& volumes = volumeObject.addComponent<VolumeControl>();
    screen.volumeObject = &volumeObject;
    screen.volumes = &volumes;
    Ref<VolumeControl> v = &volumes;
    y -= kRowStep;
    RowLabel(ui, p, "SOUND EFFECTS", y);
    Text* sfxPercent = nullptr;
    engine::ui::Slider& sfx = SliderRow(ui, p, "SFXVolume", y, sfxPercent);
    // The listener drops the slider's value and calls a method without arguments; the control has
    // its own Ref to the slider, set just below.
    sfx.onValueChanged.addListener([v](float) {
        if (v) v->SFXVolumeChange();
    });
    volumes.SFXVolumeslider = &sfx;
    volumes.SFXVolumepercentage = sfxPercent;
    y -= kRowStep;
    RowLabel(ui, p, "MUSIC", y);
    Text* musicPercent = nullptr;
    engine::ui::Slider& music = SliderRow(ui, p, "MusicVolume", y, musicPercent);
    music.onValueChanged.addListener([v](float) {
        if (v) v->MusicVolumeChange();
    });
    volumes.MusicVolumeslider = &music;
    volumes.MusicVolumepercentage = musicPercent;

    // The maker's pages, where the build has their addresses; the row goes when none has one.
    y -= kRowStep + 6;
    auto& socials = page.addComponent<Socials>();
    Ref<Socials> so = &socials;
    // Paired by index with Socials::Page in the loop below, so the order must be that of the enum
    // and there must be an entry for each value before Count.
    void (Socials::*opens[])() = {&Socials::OnClickTwitter,  &Socials::OnClickInstagram, &Socials::OnClickWebsite,
                                  &Socials::OnClickFacebook, &Socials::OnClickYoutube,   &Socials::OnClickLinkedin,
                                  &Socials::OnClickRateGame, &Socials::OnClickMoreGames};
    GameObject& row = ui.node("SocialsRow", p, {1040, 48});
    PlaceTopLeft(row, {kLabelX, y});
    float x = 0;
    for (int i = 0; i < int(Socials::Page::Count); ++i) {
        const auto which = Socials::Page(i);
        Button& b = Option(ui, row.transform(), std::string("Social_") + Socials::Caption(which),
                           Socials::Caption(which), {124, 44}, x, 0);
        if (Text* caption = CaptionOf(b)) caption->fontSize = 17;
        // A page without an address keeps a hidden button and does not advance x, so no gap
        // appears. If only the first and third had addresses, they would stand at 0 and 130.
        const bool has = !Socials::Address(which).empty();
        b.gameObject().setActive(has);
        if (has) x += 130;
        auto open = opens[i];
        Bind(b, [so, open] {
            if (so) (so.get()->*open)();
        });
    }
    // x has moved only if at least one button is shown.
    row.setActive(x > 0);
}

// A row of choices that each act at once.
std::vector<Ref<Image>> Choices(UiBuilder& ui, Transform& page, const std::string& prefix, float y,
                                const std::vector<std::string>& captions, float width,
                                std::function<void(int)> choose) {
    std::vector<Ref<Image>> faces;
    for (size_t i = 0; i < captions.size(); ++i) {
        // The step is the width plus a gap of 12: the two vsync buttons, 160 wide, start at 290
        // and 462.
        Button& b = Option(ui, page, prefix + std::to_string(i), captions[i], {width, 54},
                           kControlsX + float(i) * (width + 12), y);
        faces.emplace_back(b.getComponent<Image>());
        const int index = int(i);
        // Each handler keeps its own copy of the callback and its index, since both the parameter
        // and the loop variable are gone when a click comes.
        Bind(b, [choose, index] { choose(index); });
    }
    return faces;
}

void BuildDisplayPage(UiBuilder& ui, SettingsScreen& screen, Transform& card) {
    GameObject& page = NewPage(ui, card, "DisplayPage");
    Transform& p = page.transform();
    screen.pages.emplace_back(&page);
    Ref<SettingsScreen> s = &screen;
    // Wraps a setter so that the buttons are repainted after it has run. The setter and the Ref
    // are captured by value, as the result outlives this function.
    const auto thenRefresh = [s](auto apply) {
        return [s, apply](int i) {
            apply(i);
            if (s) s->RefreshDisplay();
        };
    };
    float y = kFirstRowY;
    RowLabel(ui, p, "WINDOW", y);
    // The index of a caption carries its meaning: 1 is full screen here, and RefreshDisplay must
    // use the same numbering when it lights a button.
    screen.windowFaces = Choices(ui, p, "Window", y, {"WINDOWED", "FULL SCREEN"}, 250,
                                 thenRefresh([](int i) { DisplaySettings::SetFullScreen(i == 1); }));
    y -= kRowStep;
    RowLabel(ui, p, "RENDER SCALE", y);
    Text* percent = nullptr;
    engine::ui::Slider& scale = SliderRow(ui, p, "RenderScale", y, percent);
    // Set before the listener is attached, so whatever the new range does to the slider's value is
    // not passed on as the player's choice.
    scale.setRange(0.25f, 1);
    // RefreshDisplay writes the scale back into this slider without notifying it, so the call does
    // not come round to this listener again.
    scale.onValueChanged.addListener([s](float value) {
        DisplaySettings::SetRenderScale(value);
        if (s) s->RefreshDisplay();
    });
    screen.renderScale = &scale;
    screen.renderScaleText = percent;
    y -= kRowStep;
    RowLabel(ui, p, "VSYNC", y);
    screen.vsyncFaces = Choices(ui, p, "Vsync", y, {"ON", "OFF"}, 160,
                                thenRefresh([](int i) { DisplaySettings::SetVsync(i == 0); }));
    y -= kRowStep;
    RowLabel(ui, p, "FRAME LIMIT", y);
    std::vector<std::string> limits;
    // A limit without a value follows the display and 0 means none; another number is its own
    // caption, so 60 reads "60". Captions keep the order of FrameLimits, which lets the handler
    // use the button's index to find the limit.
    for (const auto& limit : DisplaySettings::FrameLimits())
        limits.push_back(!limit ? "DISPLAY" : *limit == 0 ? "NONE" : std::to_string(*limit));
    screen.limitFaces = Choices(ui, p, "FrameLimit", y, limits, 124, thenRefresh([](int i) {
                                    DisplaySettings::SetFrameLimit(DisplaySettings::FrameLimits()[size_t(i)]);
                                }));
    y -= kRowStep;
    RowLabel(ui, p, "FPS COUNTER", y);
    // The setting is changed first, because a counter that Ensure has to create reads it; SetShown
    // then switches one that already exists.
    screen.fpsFaces = Choices(ui, p, "FpsCounter", y, {"SHOW", "HIDE"}, 160, thenRefresh([](int i) {
                                  DisplaySettings::SetShowFps(i == 0);
                                  ShowFps::Ensure().SetShown(i == 0);
                              }));
}

BindingsPanel& BuildBindingsPage(UiBuilder& ui, SettingsScreen& screen, Transform& card, const std::string& name,
                                 BindingsPanel::Device device) {
    const auto& theme = ui.theme();
    GameObject& page = NewPage(ui, card, name);
    Transform& p = page.transform();
    screen.pages.emplace_back(&page);
    auto& panel = page.addComponent<BindingsPanel>();
    panel.device = device;
    Ref<BindingsPanel> bp = &panel;
    const bool keys = device == BindingsPanel::Device::Keyboard;
    constexpr int kPerColumn = 8;
    // Actions fill a column of eight before the next begins. Index 10 gives column 1, row 2: x is
    // 40 + 540 = 580 and y is -174 - 100 = -274.
    for (int a = 0; a < engine::InputBindings::kActions; ++a) {
        const auto action = engine::InputAction(a);
        const float x = kLabelX + float(a / kPerColumn) * 540;
        const float y = kFirstRowY + 4 - float(a % kPerColumn) * 50;
        Text& caption = ui.label("Action_" + std::string(engine::InputBindings::actionName(action)), p,
                                 std::string(engine::InputBindings::actionCaption(action)), theme.fontSizes.small + 2,
                                 {190, 44});
        PlaceTopLeft(caption.gameObject(), {x, y});
        // The keyboard has two slots of 150 per action and the controller one of 300. Either way a
        // column ends within 506 of its start, short of the 540 step.
        for (int slot = 0; slot < (keys ? 2 : 1); ++slot) {
            const std::string id = (keys ? "Key_" : "Pad_") + std::string(engine::InputBindings::actionName(action)) +
                                   (keys ? "_" + std::to_string(slot) : "");
            Button& b = Option(ui, p, id, "-", {keys ? 150.0f : 300.0f, 44}, x + 196 + float(slot) * 160, y);
            // The panel is given the button and its caption together with the action and slot they
            // stand for, so it can match a binding to what is on screen.
            panel.slots.push_back({action, slot, &b, CaptionOf(b)});
            Bind(b, [bp, action, slot] {
                if (bp) bp->Rebind(action, slot);
            });
        }
    }
    Text& conflict = ui.label(name + "Conflict", p, "", theme.fontSizes.small + 2, {760, 36});
    conflict.color = theme.colors.danger;
    // Below the lowest possible row of a full column, whose centre is at -174 - 350 = -524.
    PlaceTopLeft(conflict.gameObject(), {kLabelX, -598});
    panel.conflictText = &conflict;
    Button& reset = ui.button(name + "Reset", p, "RESET TO DEFAULTS", {340, 54}, ButtonStyle::Secondary, Icon::Restart);
    if (Text* c = CaptionOf(reset)) c->fontSize = 22;
    UiBuilder::place(reset.gameObject(), {1, 0}, {1, 0}, {-40, 28});
    Bind(reset, [bp] {
        if (bp) bp->ResetToDefaults();
    });
    // The prompt covers the screen's card, so the pointer cannot choose another slot meanwhile.
    Image& shade = ui.image(name + "Prompt", card, Vec2(0), theme.colors.overlay);
    // The shade hangs on the card, not on the page, so it stretches over the tabs and the close
    // button as well.
    UiBuilder::rect(shade.gameObject()).stretchToParent();
    shade.cornerRadius = theme.cornerRadius;
    Image& box = ui.panel("PromptCard", shade.transform(), {560, 200});
    Text& prompt = ui.text("PromptText", box.transform(), "", theme.fontSizes.heading - 4, {520, 160});
    prompt.bold = true;
    Button& cancel = ui.button(name + "PromptCancel", box.transform(), "", {48, 48}, ButtonStyle::Secondary,
                               Icon::Close);
    // Placed by its centre near the box's top right corner, so it overhangs the edge a little.
    // Being inside the shade, it stays within the pointer's reach while the prompt is up.
    UiBuilder::place(cancel.gameObject(), {1, 1}, {0.5f, 0.5f}, {-10, -10});
    Bind(cancel, [bp] {
        if (bp) bp->CancelRebind();
    });
    shade.gameObject().setActive(false);
    panel.prompt = &shade.gameObject();
    panel.promptText = &prompt;
    return panel;
}

}  // namespace

SettingsScreen& SettingsScreen::Build(int sortOrder) {
    UiBuilder ui;
    const auto& theme = ui.theme();
    GameObject& canvas = ui.canvas("SettingsCanvas", sortOrder);
    canvas.addComponent<ScreenFit>();
    auto& screen = canvas.addComponent<SettingsScreen>();
    Image& shade = ui.image("SettingsPanel", canvas.transform(), Vec2(0), theme.colors.overlay);
    UiBuilder::rect(shade.gameObject()).stretchToParent();
    // Only this shade is switched when the screen opens and closes. The component itself is on the
    // canvas, which stays active, so lateUpdate can start the volumes even if the screen is never
    // opened.
    screen.card = &shade.gameObject();
    Image& card = ui.panel("SettingsCard", shade.transform(), kCardSize);
    Transform& c = card.transform();
    Text& title = ui.label("SettingsTitle", c, "SETTINGS", theme.fontSizes.heading, {400, 56});
    title.bold = true;
    PlaceTopLeft(title.gameObject(), {kLabelX, -42});
    Button& close = ui.button("SettingsClose", c, "", {56, 56}, ButtonStyle::Secondary, Icon::Close);
    UiBuilder::place(close.gameObject(), {1, 1}, {1, 1}, {-20, -16});
    Ref<SettingsScreen> s = &screen;
    Bind(close, [s] {
        if (s) s->Close();
    });
    const char* tabs[] = {"GAME", "DISPLAY", "KEYS", "CONTROLLER"};
    const char* tabNames[] = {"GameTab", "DisplayTab", "KeysTab", "ControllerTab"};
    // Tab i opens Page(i), so both name tables must follow the enum. The tabs start at 40, 272,
    // 504 and 736.
    for (int i = 0; i < int(Page::Count); ++i) {
        Button& tab = Option(ui, c, tabNames[i], tabs[i], {220, 52}, kLabelX + float(i) * 232, -106);
        screen.tabFaces.emplace_back(tab.getComponent<Image>());
        Bind(tab, [s, i] {
            if (s) s->ShowPage(Page(i));
        });
    }
    // Each builder appends its page to the list, and this order has to match the Page enum and the
    // tabs.
    BuildGamePage(ui, screen, c);
    BuildDisplayPage(ui, screen, c);
    screen.keys = &BuildBindingsPage(ui, screen, c, "KeysPage", BindingsPanel::Device::Keyboard);
    screen.pad = &BuildBindingsPage(ui, screen, c, "ControllerPage", BindingsPanel::Device::Controller);
    screen.ShowPage(Page::Game);
    // Hidden directly instead of through Close, so building the screen neither touches held
    // components nor calls onClosed.
    shade.gameObject().setActive(false);
    return screen;
}

bool SettingsScreen::isOpen() const { return card && card->activeSelf(); }

void SettingsScreen::Hold(bool held) {
    // Releasing enables every listed component, whatever its state was before the hold, so the
    // list should name only those meant to run while the screen is closed.
    for (const auto& component : heldWhileOpen)
        if (component) component->setEnabled(!held);
}

void SettingsScreen::Open() {
    if (!card) return;
    Hold(true);
    card->setActive(true);
    // Reopens on the page last shown, as page_ survives closing.
    ShowPage(page_);
    // The camera and the settings may have changed while the card was hidden, so the buttons are
    // painted afresh on each opening.
    RefreshDisplay();
}

void SettingsScreen::Close() {
    // A call on a closed screen ends here, so onClosed runs once for each opening.
    if (!card || !card->activeSelf()) return;
    card->setActive(false);
    // Released before the callback, so onClosed finds the scene's components enabled and may
    // change them itself.
    Hold(false);
    if (onClosed) onClosed();
}

void SettingsScreen::ShowPage(Page page) {
    page_ = page;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->setActive(int(i) == int(page));
    Choose(tabFaces, int(page));
}

// Shows the state read back from the settings, not the button last pressed, so a request that was
// not taken up does not appear as chosen.
void SettingsScreen::RefreshDisplay() {
    if (qualityNote) qualityNote->setText("Running at: " + QualityChoice::Describe());
    // The stunt camera belongs to the follow camera. Without one in the scene the button is
    // disabled and the note saying where it works appears instead.
    const bool camera = bool(BicycleCamera::Agent);
    if (stuntButton) stuntButton->setInteractable(camera);
    if (stuntNote) stuntNote->gameObject().setActive(!camera);
    Choose(windowFaces, DisplaySettings::FullScreen() ? 1 : 0);
    Choose(vsyncFaces, DisplaySettings::VsyncActive() ? 0 : 1);
    const auto& limits = DisplaySettings::FrameLimits();
    // Stays -1 when the current limit is not among those offered, and then no button is lit.
    int chosen = -1;
    for (size_t i = 0; i < limits.size(); ++i)
        if (limits[i] == DisplaySettings::FrameLimit()) chosen = int(i);
    Choose(limitFaces, chosen);
    Choose(fpsFaces, DisplaySettings::ShowFps() ? 0 : 1);
    if (renderScale) renderScale->setValueWithoutNotify(DisplaySettings::RenderScale());
    // 0.7 is held as a float slightly under 0.7; the small addition lifts it over the mark, so the
    // figure does not depend on that last bit, and it is far too small to show as a percent.
    if (renderScaleText) renderScaleText->setText(VolumeControl::Percentage(DisplaySettings::RenderScale() + 1e-4f));
}

// While either bindings panel is busy, update ignores the closing keys, so Esc or B pressed at the
// prompt does not shut the whole screen.
bool SettingsScreen::Busy() const { return (keys && keys->busy()) || (pad && pad->busy()); }

void SettingsScreen::StartVolumes() {
    // Set before the checks below, so a screen without volume controls does not try again every
    // frame.
    volumesStarted_ = true;
    if (!volumes || !volumeObject) return;
    volumes->SFXAudioVolume.clear();
    volumes->MusicAudioVolume.clear();
    MyAudioManager* audio = engine::GameObject::findObjectOfType<MyAudioManager>();
    engine::AudioSource* music = audio ? audio->BGMAudioSource.get() : nullptr;
    if (music) volumes->MusicAudioVolume.emplace_back(music);
    // A race supplies its own list of sources. The music source is left out by comparing pointers,
    // or the effects slider would move the music too. Elsewhere the manager's interface and bike
    // channels are the effects.
    if (GameManager::Agent) {
        // Every sound of the race but its music.
        for (const auto& source : GameManager::Agent->AllAudio)
            if (source && source.get() != music) volumes->SFXAudioVolume.push_back(source);
    } else if (audio) {
        for (const auto* channel : {&audio->UIAudioSource, &audio->BikeAudioSource})
            if (*channel) volumes->SFXAudioVolume.emplace_back(channel->get());
    }
    // Last, so the control finds both lists complete when it becomes active.
    volumeObject->setActive(true);
}

void SettingsScreen::update() {
    if (!isOpen() || Busy()) return;
    const engine::Input& input = engine::Engine::current().service<engine::Input>();
    const bool back = input.getKeyDown(engine::Key::Escape) || input.getKeyDown(engine::Key::Backspace) ||
                      input.getButtonDown(engine::PadButton::B) || input.getButtonDown(engine::PadButton::Start);
    // Only noted here; lateUpdate does the closing.
    if (back) closeRequested_ = true;
}

void SettingsScreen::lateUpdate() {
    // The first frame's starts have run by now: the race has gathered its sources.
    if (!volumesStarted_) StartVolumes();
    // Closed after the frame's updates, so the Esc that closes this does not also resume the race.
    if (closeRequested_) {
        // Cleared before Close runs its callback, so one press leads to one closing.
        closeRequested_ = false;
        Close();
    }
}

}  // namespace game
