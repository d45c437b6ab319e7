/*
 * Checks in what order a signal calls its listeners and what ends a connection: its handle, a call
 * for its owner, or the destruction of that owner's game object. The listeners append to one
 * shared list, and each test compares the whole list, so a missing, extra or misplaced call fails
 * alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

using namespace engine;

namespace {

struct Listeners {
    Engine engine;
    std::vector<std::string> heard;
    Component& make(const char* name) { return GameObject::create(name).addComponent<Component>(); }
};

TEST(Signals, ListenersHearInConnectionOrderUntilTheirOwnerGoes) {
    Listeners f;
    Signal<int> changed;
    Component& display = f.make("display");
    GameObject& garage = GameObject::create("garage");
    changed.connect(display, [&](int v) { f.heard.push_back("display " + std::to_string(v)); });
    changed.connect(garage, [&](int v) { f.heard.push_back("garage " + std::to_string(v)); });
    changed.emit(1);
    GameObject::destroy(&display.gameObject());
    // The count is read after a frame has run; the test relies on the destroyed owner's connection
    // being gone by then, not at once.
    f.engine.runFrame(0.02);
    EXPECT_EQ(changed.listenerCount(), 1u);
    changed.emit(2);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"display 1", "garage 1", "garage 2"}));
}

TEST(Signals, DisconnectEndsOneConnectionOrAllOfAnOwner) {
    Listeners f;
    Signal<> changed;
    Component& a = f.make("a");
    Component& b = f.make("b");
    const auto first = changed.connect(a, [&] { f.heard.push_back("a1"); });
    changed.connect(a, [&] { f.heard.push_back("a2"); });
    changed.connect(b, [&] { f.heard.push_back("b"); });
    changed.disconnect(first);
    changed.disconnect(first);  // twice is harmless
    changed.emit();
    changed.disconnectAll(a);
    changed.emit();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"a2", "b", "b"}));
}

// Listeners that change the signal while it is emitting: one connects another (heard from the next
// emission), one ends a later listener (not called), one emits again once (nested emission).
TEST(Signals, ListenersMayConnectDisconnectAndEmitWhileCalled) {
    Listeners f;
    Signal<int> changed;
    Component& owner = f.make("owner");
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the first emission.
    Signal<int>::Connection later;
    bool connected = false;
    changed.connect(owner, [&](int v) {
        f.heard.push_back("first " + std::to_string(v));
        if (!connected) {
            connected = true;
            changed.connect(owner, [&](int w) { f.heard.push_back("added " + std::to_string(w)); });
            changed.disconnect(later);
        }
    });
    changed.connect(owner, [&](int v) {
        f.heard.push_back("nesting " + std::to_string(v));
        // The test on 1 ends the recursion: the nested emission passes 2 and starts no further
        // one.
        if (v == 1) changed.emit(2);
    });
    later = changed.connect(owner, [&](int) { f.heard.push_back("later"); });
    changed.emit(1);
    // The nested emission runs whole inside "nesting 1". "added" misses it too, having been
    // connected while the outer emission was still running.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"first 1", "nesting 1", "first 2", "nesting 2"}));
    f.heard.clear();
    changed.emit(3);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"first 3", "nesting 3", "added 3"}));
    EXPECT_EQ(changed.listenerCount(), 3u);
}

}  // namespace
