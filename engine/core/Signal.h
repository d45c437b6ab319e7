#pragma once
// A typed signal with any number of listeners. Each connection belongs to a scene object and ends
// by itself when that object is destroyed, so a listener never hears about something after it
// has gone; it can also be ended sooner with `disconnect`.
//
//   GameData::balanceChanged.connect(*this, [this] { Refresh(); });
//
// Listeners are called in the order they connected. A listener may connect, disconnect or emit
// again while it is being called: a connection made during an emission hears from the next one,
// and one ended during an emission is not called by it. Emitting allocates nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Signal {
public:
    struct Connection {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    template <class F>
    Connection connect(const Object& owner, F&& listener) {
        Listener l{nextId_++, Ref<const Object>(&owner), std::function<void(Args...)>(std::forward<F>(listener))};
        const Connection c{l.id};
        if (emitting_ > 0) added_.push_back(std::move(l));
        else listeners_.push_back(std::move(l));
        return c;
    }

    void disconnect(Connection c) {
        if (c) endWhere([&](const Listener& l) { return l.id == c.id; });
    }
    void disconnectAll(const Object& owner) {
        const Ref<const Object> o(&owner);
        endWhere([&](const Listener& l) { return l.owner == o; });
    }

    void emit(Args... args) {
        const size_t count = listeners_.size();  // connections made meanwhile wait in `added_`
        ++emitting_;
        for (size_t i = 0; i < count; ++i) {
            Listener& l = listeners_[i];
            if (l.id == 0) continue;
            if (!l.owner.alive()) {
                l.id = 0;
                ended_ = true;
                continue;
            }
            l.call(args...);
        }
        if (--emitting_ == 0) settle();
    }

    // Connections whose owners are still alive.
    size_t listenerCount() const {
        size_t n = 0;
        for (const std::vector<Listener>* list : {&listeners_, &added_})
            for (const Listener& l : *list) n += l.id != 0 && l.owner.alive();
        return n;
    }

private:
    struct Listener {
        uint64_t id;  // 0 once ended
        Ref<const Object> owner;
        std::function<void(Args...)> call;
    };

    template <class Match>
    void endWhere(Match match) {
        std::erase_if(added_, match);
        for (Listener& l : listeners_)
            if (l.id != 0 && match(l)) {
                l.id = 0;
                ended_ = true;
            }
        if (emitting_ == 0) settle();
    }

    // Outside any emission: drops ended connections and brings in the ones made meanwhile.
    void settle() {
        if (ended_) {
            ended_ = false;
            std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
        }
        for (Listener& l : added_) listeners_.push_back(std::move(l));
        added_.clear();
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    int emitting_ = 0;
    bool ended_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace engine
