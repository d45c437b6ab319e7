/*
 * Turns each lifecycle override into one entry of a log that the test owns, so a run can be
 * compared with an expected list; a label is put in front, as in "child.onDisable".
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared log.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace test {

class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>& log, std::string label = "") : log_(log), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* what) { log_.push_back(label_.empty() ? what : label_ + "." + what); }
    // Held by reference, so the log must outlive this component, including the onDestroy sent at
    // engine shutdown.
    std::vector<std::string>& log_;
    std::string label_;
};

}  // namespace test
