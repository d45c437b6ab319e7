#pragma once
// A list of listeners a widget calls (a button's click, a slider's new value).
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    void addListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        const auto listeners = listeners_;  // a listener may add or remove listeners
        for (const auto& l : listeners) l(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine::ui
