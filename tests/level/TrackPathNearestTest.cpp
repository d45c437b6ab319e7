// The nearest sample of a track to a point, found through the track's grid, is the one a scan of
// every sample finds: the first of the nearest, wherever the point is (on the track, beside it,
// where the track passes under itself, far away, on a square's edge).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "game/level/TrackPath.h"

namespace {

using engine::Vec3;

float ScanNearest(const game::TrackPath& path, const Vec3& p, float& across) {
    float best = std::numeric_limits<float>::max();
    size_t bestIndex = 0;
    const auto& frames = path.frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        const float dx = frames[i].center.x - p.x, dz = frames[i].center.z - p.z;
        const float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    across = std::sqrt(best);
    return float(bestIndex) * game::TrackPath::kStep;
}

// A figure of eight that crosses itself, and a straight track whose samples sit on grid lines.
game::LevelTrack Track(bool crossing) {
    game::LevelTrack track;
    if (crossing)
        for (int i = 0; i <= 24; ++i) {
            const float a = float(i) / 24 * 6.2831853f;
            track.points.push_back(Vec3(120 * std::sin(a), 5 * std::sin(3 * a), 60 * std::sin(2 * a)));
        }
    else track.points = {Vec3(0, 0, 0), Vec3(0, 0, 64), Vec3(0, 0, 128)};
    return track;
}

TEST(TrackPathNearest, FindsWhatAScanOfEverySampleFinds) {
    for (const bool crossing : {true, false}) {
        SCOPED_TRACE(crossing ? "figure of eight" : "straight");
        const game::TrackPath path(Track(crossing));
        ASSERT_FALSE(path.empty());
        engine::Random::InitState(7);
        std::vector<Vec3> points;
        // On and near the centre line, halfway between samples (equally near two of them) and beside it.
        for (const auto& f : path.frames()) {
            points.push_back(f.center);
            points.push_back(f.center + f.right * 3.0f);
        }
        for (size_t i = 0; i + 1 < path.frames().size(); ++i)
            points.push_back((path.frames()[i].center + path.frames()[i + 1].center) * 0.5f);
        // Anywhere over the track and far outside it, and on the grid's lines.
        for (int i = 0; i < 3000; ++i)
            points.push_back(Vec3(engine::Random::Range(-400.0f, 400.0f), 0, engine::Random::Range(-400.0f, 400.0f)));
        for (int i = -10; i <= 10; ++i) points.push_back(Vec3(16.0f * float(i), 0, 16.0f * float(i) + 0.5f));
        for (const Vec3& p : points) {
            float across = 0, expectedAcross = 0;
            const float along = path.nearest(p, across);
            const float expected = ScanNearest(path, p, expectedAcross);
            ASSERT_EQ(along, expected) << p.x << ", " << p.z;
            ASSERT_EQ(across, expectedAcross) << p.x << ", " << p.z;
        }
    }
}

TEST(TrackPathNearest, APointThatIsNotANumberGetsTheFirstSample) {
    const game::TrackPath path(Track(true));
    float across = 0;
    EXPECT_EQ(path.nearest(Vec3(std::nanf(""), 0, 0), across), 0.0f);
}

}  // namespace
