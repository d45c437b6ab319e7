#pragma once
// The centre line of a track: a smooth curve through the designer's control points, measured in
// metres along it, with the banking blended in. Everything on a track is placed through it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelData.h"

namespace game {

class TrackPath {
public:
    struct Frame {
        engine::Vec3 center{0};
        engine::Vec3 forward{0, 0, 1};  // along the track, following its slope
        engine::Vec3 right{1, 0, 0};    // across the deck, tilted by the banking
        engine::Vec3 up{0, 1, 0};       // the deck's normal
        float bank = 0;                 // degrees, positive lowers the right edge
    };

    static constexpr float kStep = 1.0f;  // metres between samples

    TrackPath() = default;
    explicit TrackPath(const LevelTrack& track);

    float length() const { return length_; }
    bool empty() const { return frames_.size() < 2; }
    // The frame at a distance along the track, clamped to its ends.
    Frame frameAt(float distance) const;
    // A point on the deck surface: `side` metres right of the centre at `distance`.
    engine::Vec3 pointAt(float distance, float side, float lift = 0) const;
    // Steepest rise or fall, as height over horizontal distance, measured over 5 m.
    float maxGrade() const;
    // The sharpest turn, in degrees of heading change per metre.
    float maxTurnRate() const;
    // The nearest sample to a point seen from above: its distance along the track and the
    // horizontal distance from the centre line. Of samples equally near, the first.
    float nearest(const engine::Vec3& p, float& horizontalDistance) const;
    // Two stretches more than `apart` metres apart along the track that come closer than `clearance`
    // seen from above; the distances of the first such pair, or false.
    bool crossesItself(float apart, float clearance, float& first, float& second) const;
    const std::vector<Frame>& frames() const { return frames_; }

private:
    float bankAt(float distance) const;
    // Puts every sample in a square of a grid seen from above, for `nearest`.
    void buildGrid();
    float nearestByScan(const engine::Vec3& p, float& horizontalDistance) const;

    std::vector<Frame> frames_;
    std::vector<engine::Vec2> banking_;
    float length_ = 0;
    // The grid: squares of kCell metres from `gridOrigin_`, row by row; the samples of square k
    // are gridSamples_[gridStart_[k] .. gridStart_[k + 1]), in track order.
    static constexpr float kCell = 16.0f;
    engine::Vec2 gridOrigin_{0};
    int gridColumns_ = 0, gridRows_ = 0;
    std::vector<uint32_t> gridStart_;
    std::vector<uint32_t> gridSamples_;
};

}  // namespace game
