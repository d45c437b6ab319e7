#pragma once
// An engine with input and the interface running on a 1280 x 720 surface (canvas scale 1).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

struct UiFixture : ::testing::Test {
    UiFixture() { engine::Screen::setSize(1280, 720); }
    engine::Engine engine;
    engine::Input& input = engine.service<engine::Input>();
    engine::ui::UiSystem& ui = engine.service<engine::ui::UiSystem>();
    engine::ui::UiBuilder build;
    engine::GameObject& root = build.canvas("Canvas");

    void frame() { engine.runFrame(1.0 / 60.0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A finger down, then up, at a point; two frames.
    void tap(engine::Vec2 p, int finger = 0) {
        input.simulateTouchBegin(finger, p);
        frame();
        input.simulateTouchEnd(finger, p);
        frame();
    }
    static engine::ui::RectTransform& rect(engine::GameObject& g) { return engine::ui::UiBuilder::rect(g); }
    template <class C>
    static engine::ui::RectTransform& rect(C& c) {
        return engine::ui::UiBuilder::rect(c.gameObject());
    }
};
