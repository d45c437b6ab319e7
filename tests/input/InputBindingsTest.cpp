// The actions' bindings: the game's own keys by default, rebinding of keys and controller
// buttons, conflicts, and keeping them across a restart.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::InputAction;
using engine::InputBindings;
using engine::Key;
using engine::PadButton;

// The in-memory store keeps saved bindings out of the player's own preferences and out of the next
// test.
class Bindings : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferencesStore::openInMemory(); }
    void frame() { e.runFrame(0.02); }
    engine::Engine e;
    // Taken from the engine, so it must stay declared after it: members are initialised in the
    // order they are declared.
    engine::Input& input = e.service<engine::Input>();
};

TEST_F(Bindings, ActionsFollowTheirKeysAndButtonsAndARebindingMovesThem) {
    input.simulateKeyDown(Key::LeftShift);
    frame();
    EXPECT_TRUE(input.getAction(InputAction::Sprint));
    EXPECT_TRUE(input.getActionDown(InputAction::Sprint));
    input.simulateKeyUp(Key::LeftShift);
    frame();
    EXPECT_TRUE(input.getActionUp(InputAction::Sprint));

    input.bindings().setKey(InputAction::Pedal, 0, Key::I);
    input.simulateKeyDown(Key::I);
    frame();
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1);
    input.simulateKeyUp(Key::I);
    input.simulateKeyDown(Key::W);
    frame();
    EXPECT_EQ(input.getAxisRaw("Vertical"), 0) << "W no longer pedals";
    input.simulateKeyUp(Key::W);

    // A controller's buttons act through the bindings, not through the keys they stand for in menus.
    input.bindings().setButton(InputAction::Nitro, PadButton::A);
    input.bindings().setButton(InputAction::Hop, PadButton::Y);
    // The apply calls take effect at once, so the press can be read before a frame has run. The
    // simulated keys above need a frame first.
    input.applyButton(PadButton::A, true);
    // Space is still bound to Hop on the keyboard. Marking this press as coming from the
    // controller keeps it from hopping, or A would trigger Nitro and Hop together.
    input.applyKey(Key::Space, true, engine::Input::Source::Controller);
    EXPECT_TRUE(input.getActionDown(InputAction::Nitro));
    EXPECT_FALSE(input.getAction(InputAction::Hop)) << "the menus' Space from A does not hop";
    frame();
    input.applyButton(PadButton::A, false);
    EXPECT_TRUE(input.getActionUp(InputAction::Nitro));
}

TEST_F(Bindings, AKeyOnTwoActionsIsAConflictAndMovingWithinAnActionIsNot) {
    InputBindings b;
    EXPECT_TRUE(b.keyConflicts(InputAction::Hop, 0).empty());
    // B is Nitro's own key. Setting it is allowed, and from then on each of the two actions
    // reports the other.
    b.setKey(InputAction::Hop, 0, Key::B);
    EXPECT_EQ(b.keyConflicts(InputAction::Hop, 0), std::vector{InputAction::Nitro});
    EXPECT_EQ(b.keyConflicts(InputAction::Nitro, 0), std::vector{InputAction::Hop});
    b.setKey(InputAction::Pedal, 1, Key::W);  // W was slot 0 of Pedal: it moves, it does not double
    // Slot 0 takes over the UpArrow that slot 1 held, so the two keys change places and neither is
    // lost.
    EXPECT_EQ(b.binding(InputAction::Pedal).keys, (std::array{Key::UpArrow, Key::W}));
    // A is Hop's default button, so Hop now shares it with Camera.
    b.setButton(InputAction::Camera, PadButton::A);
    EXPECT_EQ(b.buttonConflicts(InputAction::Hop), std::vector{InputAction::Camera});
    b.resetToDefaults();
    // Also guards the defaults themselves: an action added with a slot 0 key or a button that
    // another one uses fails here, with its name in the message.
    for (int a = 0; a < InputBindings::kActions; ++a) {
        EXPECT_EQ(b.binding(InputAction(a)), InputBindings::defaultBinding(InputAction(a)));
        EXPECT_TRUE(b.keyConflicts(InputAction(a), 0).empty()) << InputBindings::actionName(InputAction(a));
        EXPECT_TRUE(b.buttonConflicts(InputAction(a)).empty()) << InputBindings::actionName(InputAction(a));
    }
}

TEST_F(Bindings, TheyOutliveARestartAndAHandEditedValueFallsBackToTheDefault) {
    InputBindings changed;
    changed.setKey(InputAction::Hop, 1, Key::Alpha5);
    // Unbound is a choice that has to be kept. After the restart Sprint must have no key, not its
    // default back.
    changed.setKey(InputAction::Sprint, 0, Key::None);
    changed.setButton(InputAction::Pause, PadButton::Back);
    changed.save();
    // Written past the bindings' own save, as a hand edit would be. B is a valid key, yet one
    // unknown name is enough to drop the whole value, and Nitro gets its default.
    engine::Prefs::SetString("KeyBinding_Nitro", "NoSuchKey,B");
    engine::Prefs::SetString("PadBinding_Camera", "Q");
    // A second object shares nothing with the first but the stored preferences, which makes it
    // stand for a restart.
    InputBindings restarted;
    restarted.load();
    // Only slot 1 was changed, so Space in slot 0 must come back with it.
    EXPECT_EQ(restarted.binding(InputAction::Hop).keys, (std::array{Key::Space, Key::Alpha5}));
    EXPECT_EQ(restarted.binding(InputAction::Sprint).keys, (std::array{Key::None, Key::None}));
    EXPECT_EQ(restarted.binding(InputAction::Pause).button, PadButton::Back);
    EXPECT_EQ(restarted.binding(InputAction::Nitro), InputBindings::defaultBinding(InputAction::Nitro));
    EXPECT_EQ(restarted.binding(InputAction::Camera), InputBindings::defaultBinding(InputAction::Camera));
}

}  // namespace

namespace {

// What the race's and the training ground's hints show for the bindings.
TEST_F(Bindings, KeysReadAsTheHintsShowThem) {
    engine::InputBindings keys;
    EXPECT_EQ(keys.keysCaption(InputAction::Pedal), "W / Up");
    EXPECT_EQ(keys.keysCaption(InputAction::Hop), "Space");
    // A pair is joined slot by slot: slot 0 of both sides gives "A, D" and slot 1 gives "Left,
    // Right".
    EXPECT_EQ(keys.keysCaption(InputAction::SteerLeft, InputAction::SteerRight), "A, D / Left, Right");
    // An unbound slot drops out together with its separator. With both slots unbound the caption
    // is a placeholder and not an empty text.
    keys.setKey(InputAction::Pedal, 1, Key::None);
    EXPECT_EQ(keys.keysCaption(InputAction::Pedal), "W");
    keys.setKey(InputAction::Pedal, 0, Key::None);
    EXPECT_EQ(keys.keysCaption(InputAction::Pedal), "\xE2\x80\x94");
    // A pair without a slot bound on both sides names each side's keys.
    keys.setKey(InputAction::SteerLeft, 0, Key::Q);
    keys.setKey(InputAction::SteerRight, 0, Key::None);
    keys.setKey(InputAction::SteerRight, 1, Key::E);
    keys.setKey(InputAction::SteerLeft, 1, Key::None);
    // Left has a key in slot 0 only and right in slot 1 only, so no slot makes a pair, and each
    // side's one key is named in turn.
    EXPECT_EQ(keys.keysCaption(InputAction::SteerLeft, InputAction::SteerRight), "Q, E");
}

}  // namespace
