/*
 * Turns control points into frames spaced kStep apart and answers questions about position, slope,
 * turn and proximity from them. The constructor lays a dense curve, resamples it by arc length,
 * derives the frames and then sorts them into the grid, each stage needing the one before. A
 * sample's index times kStep is its distance along the track, and the queries convert between the
 * two that way. After construction nothing changes the samples.
 */
#include "game/level/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Degrees from +z toward +x, so a track running along +x has heading 90. The slope plays no part.
float HeadingOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg; }

}  // namespace

TrackPath::TrackPath(const LevelTrack& track) : banking_(track.banking) {
    const auto& pts = track.points;
    // Leaves the path without frames, which the queries have to cope with.
    if (pts.size() < 2) return;
    // A dense polyline through the control points, the ends extended straight.
    std::vector<Vec3> dense;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // A missing neighbour is mirrored through the end point: ends at 0 and 10 give -10.
        const Vec3 p0 = i == 0 ? pts[0] * 2.0f - pts[1] : pts[i - 1];
        const Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2.0f - pts[i];
        // About two points a metre, at least 8: 30 m gives 60 steps. The step for t = 1 is left
        // out because the next stretch begins there, hence the final point added after the loop.
        const int steps = std::max(8, int(glm::length(pts[i + 1] - pts[i]) / 0.5f));
        for (int s = 0; s < steps; ++s)
            dense.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, float(s) / float(steps)));
    }
    dense.push_back(pts.back());

    // Resampled at even steps of arc length.
    std::vector<Vec3> centres{dense[0]};
    // Length covered since the last centre, taken over from one segment to the next. With segments
    // of 0.4 m it grows to 0.4 and 0.8, then a centre falls 0.2 m into the third segment and 0.2 m
    // is carried on.
    float carried = 0;
    for (size_t i = 1; i < dense.size(); ++i) {
        const Vec3 a = dense[i - 1], b = dense[i];
        const float seg = glm::length(b - a);
        float along = kStep - carried;
        while (along <= seg) {
            centres.push_back(a + (b - a) * (along / seg));
            along += kStep;
        }
        carried = seg - (along - kStep);
    }
    // The true end is kept unless a centre already lies within a centimetre of it, so the last
    // spacing may be short. At least two centres result, which frameAt depends on.
    if (glm::length(centres.back() - dense.back()) > 0.01f || centres.size() < 2) centres.push_back(dense.back());
    // Full steps up to the last centre but one, then the measured remainder: centres at 0, 1, 2
    // and 2.4 give 2 + 0.4.
    length_ = float(centres.size() - 2) * kStep + glm::length(centres.back() - centres[centres.size() - 2]);

    frames_.resize(centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        // The direction spans both neighbours; at the ends, where one is lacking, the sample
        // itself stands in.
        const Vec3 ahead = centres[std::min(i + 1, centres.size() - 1)];
        const Vec3 behind = centres[i == 0 ? 0 : i - 1];
        Frame& f = frames_[i];
        f.center = centres[i];
        f.forward = glm::normalize(ahead - behind);
        Vec3 flatRight = glm::cross(Vec3(0, 1, 0), f.forward);
        // A track going straight up has no horizontal right, and normalising a zero vector would
        // spread NaN through the frame.
        flatRight = glm::length(flatRight) > 1e-4f ? glm::normalize(flatRight) : Vec3(1, 0, 0);
        f.bank = bankAt(float(i) * kStep);
        const float b = f.bank * engine::Mathf::Deg2Rad;
        f.right = glm::normalize(flatRight * std::cos(b) - Vec3(0, 1, 0) * std::sin(b));
        f.up = glm::normalize(glm::cross(f.forward, f.right));
    }
    buildGrid();
}

// A counting sort: samples per square are counted, summed into start offsets, then filed. Counts
// of 2, 0 and 3 give starts 0, 2, 2, 5, so an empty square is an empty range and the extra last
// entry closes the final one.
void TrackPath::buildGrid() {
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Frame& f : frames_) {
        lo = glm::min(lo, Vec2(f.center.x, f.center.z));
        hi = glm::max(hi, Vec2(f.center.x, f.center.z));
    }
    gridOrigin_ = lo;
    gridColumns_ = int((hi.x - lo.x) / kCell) + 1;
    gridRows_ = int((hi.y - lo.y) / kCell) + 1;
    const auto cellOf = [&](const Frame& f) {
        const int cx = std::min(int((f.center.x - lo.x) / kCell), gridColumns_ - 1);
        const int cz = std::min(int((f.center.z - lo.y) / kCell), gridRows_ - 1);
        return size_t(cz) * size_t(gridColumns_) + size_t(cx);
    };
    gridStart_.assign(size_t(gridColumns_) * size_t(gridRows_) + 1, 0);
    // Counted one place to the right, so that the running sum leaves each square's start in its
    // own entry.
    for (const Frame& f : frames_) ++gridStart_[cellOf(f) + 1];
    for (size_t k = 1; k < gridStart_.size(); ++k) gridStart_[k] += gridStart_[k - 1];
    gridSamples_.resize(frames_.size());
    // Write positions advance in a copy, leaving gridStart_ intact; filing in index order keeps
    // each square in track order.
    std::vector<uint32_t> filled(gridStart_.begin(), gridStart_.end() - 1);
    for (size_t i = 0; i < frames_.size(); ++i) gridSamples_[filled[cellOf(frames_[i])]++] = uint32_t(i);
}

// The first and last keys hold beyond their ends. Between them the first key at or past the
// distance closes the stretch, so keys must stand in ascending x: with 0 degrees at 10 m and 8 at
// 20 m, 15 m gives 4.
float TrackPath::bankAt(float distance) const {
    if (banking_.empty()) return 0;
    if (distance <= banking_.front().x) return banking_.front().y;
    for (size_t i = 1; i < banking_.size(); ++i)
        if (distance <= banking_[i].x) {
            const Vec2 a = banking_[i - 1], b = banking_[i];
            const float t = b.x > a.x ? (distance - a.x) / (b.x - a.x) : 1.0f;
            return a.y + (b.y - a.y) * engine::Mathf::SmoothStep(0, 1, t);
        }
    return banking_.back().y;
}

TrackPath::Frame TrackPath::frameAt(float distance) const {
    if (frames_.empty()) return {};
    const float at = std::clamp(distance, 0.0f, float(frames_.size() - 1) * kStep);
    // At the very end the index would name the last frame, which has no successor; one less with t
    // = 1 gives that same frame.
    const size_t i = std::min(size_t(at / kStep), frames_.size() - 2);
    const float t = at / kStep - float(i);
    const Frame &a = frames_[i], &b = frames_[i + 1];
    Frame f;
    f.center = a.center + (b.center - a.center) * t;
    f.forward = glm::normalize(a.forward + (b.forward - a.forward) * t);
    f.right = glm::normalize(a.right + (b.right - a.right) * t);
    // Rebuilt from the blended axes rather than blended itself, so that it stays perpendicular to
    // both.
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    f.bank = a.bank + (b.bank - a.bank) * t;
    return f;
}

Vec3 TrackPath::pointAt(float distance, float side, float lift) const {
    const Frame f = frameAt(distance);
    return f.center + f.right * side + f.up * lift;
}

float TrackPath::maxGrade() const {
    float worst = 0;
    // Compares samples five apart, which evens out short bumps; a path with no such pair reports
    // 0.
    const size_t span = size_t(5.0f / kStep);
    for (size_t i = 0; i + span < frames_.size(); ++i) {
        const Vec3 d = frames_[i + span].center - frames_[i].center;
        const float flat = std::hypot(d.x, d.z);
        // A near-vertical pair is skipped rather than divided by almost nothing.
        if (flat > 1e-3f) worst = std::max(worst, std::fabs(d.y) / flat);
    }
    return worst;
}

float TrackPath::maxTurnRate() const {
    float worst = 0;
    const size_t span = size_t(4.0f / kStep);
    for (size_t i = 0; i + span < frames_.size(); ++i) {
        const float turn = std::fabs(
            engine::Mathf::DeltaAngle(HeadingOf(frames_[i].forward), HeadingOf(frames_[i + span].forward)));
        worst = std::max(worst, turn / (float(span) * kStep));
    }
    return worst;
}

float TrackPath::nearest(const Vec3& p, float& horizontalDistance) const {
    // Squares are searched in rings around the point's own, until no square further out can hold
    // a sample as near as the nearest found: the answer of a scan of every sample, at a fraction
    // of the cost (the riders ask several times a step).
    const float gx = (p.x - gridOrigin_.x) / kCell, gz = (p.z - gridOrigin_.y) / kCell;
    // Written as a negated test so that NaN coordinates also fall through to the scan, together
    // with points off the grid, whose square could not be computed.
    if (gridStart_.empty() || !(gx >= 0 && gz >= 0 && gx < float(gridColumns_) && gz < float(gridRows_)))
        return nearestByScan(p, horizontalDistance);
    const int cx = int(gx), cz = int(gz);
    float best = std::numeric_limits<float>::max();
    uint32_t bestIndex = UINT32_MAX;
    const auto visit = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= gridColumns_ || z >= gridRows_) return;
        const size_t k = size_t(z) * size_t(gridColumns_) + size_t(x);
        for (uint32_t at = gridStart_[k]; at < gridStart_[k + 1]; ++at) {
            const uint32_t i = gridSamples_[at];
            const float dx = frames_[i].center.x - p.x, dz = frames_[i].center.z - p.z;
            const float d = dx * dx + dz * dz;
            // Rings do not visit samples in track order, so equal distances are settled by the
            // lower index, matching the scan.
            if (d < best || (d == best && i < bestIndex)) {
                best = d;
                bestIndex = i;
            }
        }
    };
    // Enough rings to reach the far side of the grid from whichever square the point is in.
    const int rings = std::max(gridColumns_, gridRows_);
    for (int r = 0; r <= rings; ++r) {
        if (r == 0) visit(cx, cz);
        for (int d = -r; d <= r && r > 0; ++d) {
            visit(cx + d, cz - r);
            visit(cx + d, cz + r);
            // The corners were already covered by the two rows above.
            if (d != -r && d != r) {
                visit(cx - r, cz + d);
                visit(cx + r, cz + d);
            }
        }
        // Every sample of the next ring out is at least r squares away; a millimetre spares the
        // rounding of the distances.
        const float reach = float(r) * kCell - 1e-3f;
        // Ring 0 can never end the search, as the point may lie right against the side of its
        // square. With a sample found 10 m away, ring 1 is still searched; its reach of 15.999 m
        // then exceeds 10 and the loop stops.
        if (bestIndex != UINT32_MAX && reach > 0 && reach * reach > best) break;
    }
    horizontalDistance = std::sqrt(best);
    return float(bestIndex) * kStep;
}

// The strict comparison keeps the first of equally near samples. Without frames it returns 0 with
// a huge horizontal distance, so an empty path looks far from everything.
float TrackPath::nearestByScan(const Vec3& p, float& horizontalDistance) const {
    float best = std::numeric_limits<float>::max();
    size_t bestIndex = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const float dx = frames_[i].center.x - p.x, dz = frames_[i].center.z - p.z;
        const float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    horizontalDistance = std::sqrt(best);
    return float(bestIndex) * kStep;
}

// Checks every second sample against those at least `apart` further on, since neighbours along the
// track are close by nature: with 30 m, sample 0 is first compared with sample 30. The work grows
// with the square of the track's length. `first` and `second` are written only when a pair is
// found.
bool TrackPath::crossesItself(float apart, float clearance, float& first, float& second) const {
    const size_t stride = 2, gap = size_t(apart / kStep);
    for (size_t i = 0; i < frames_.size(); i += stride)
        for (size_t j = i + gap; j < frames_.size(); j += stride) {
            const float dx = frames_[i].center.x - frames_[j].center.x, dz = frames_[i].center.z - frames_[j].center.z;
            if (dx * dx + dz * dz < clearance * clearance) {
                first = float(i) * kStep;
                second = float(j) * kStep;
                return true;
            }
        }
    return false;
}

}  // namespace game
