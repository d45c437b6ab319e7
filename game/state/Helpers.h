#pragma once
// Small list helpers of the game.
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class Helpers {
public:
    // A shuffled copy of the list; the argument is left unchanged.
    template <class T>
    static std::vector<T> Shuffle_(const std::vector<T>& ts_) {
        std::vector<T> copy = ts_;
        const int n = int(copy.size());
        if (n - 1 < 1) return copy;
        for (int i = 1; i <= n - 1; ++i) {
            const int j = engine::Random::Range(i - 1, n);  // i - 1 .. n - 1: the upper bound is excluded
            std::swap(copy[size_t(i - 1)], copy[size_t(j)]);
        }
        return copy;
    }
};

}  // namespace game
