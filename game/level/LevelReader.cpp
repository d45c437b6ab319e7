/*
 * Turns a level's JSON text into a `LevelData`, or into a `ContentError` that names the offending
 * field. `Read` loads the file and hands its text to `Parse`, which has `ReadLevel` copy the
 * fields out one by one, each held to a range of its own. `ReadLevel` then builds a temporary
 * `TrackPath` from the points and runs `Checker` for the rules that tie fields to each other and
 * to the track's real length. The first broken rule throws a `JsonRefusal`, which `Parse` catches,
 * so a caller gets either a fully checked level or none.
 */
#include "game/level/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include "game/content/JsonFields.h"

#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"

namespace game {

namespace {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;

using JF = JsonFields;

// Builds the name a refusal shows for a list entry, counted from 0 as in JSON: `Entry("ramps", 2)`
// gives "ramps[2]". The checks use the same form as the reading, so both point at the same place
// in the file.
std::string Entry(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Each entry of an optional list of objects.
template <class F>
void EachObject(JsonFields& fields, const std::string& key, size_t maxSize, F&& read) {
    // A list that is left out counts as empty: `read` is not called and the level's vector stays
    // as it was.
    if (!fields.has(key)) return;
    const json& items = fields.list(key, 0, maxSize);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string path = fields.pathOf(Entry(key, i));
        // The type is tested before `JsonFields` wraps the item, so a bare number in the list is
        // refused under its own index.
        if (!items[i].is_object())
            throw JsonRefusal{path, std::string("must be an object, not ") + JF::TypeName(items[i])};
        JsonFields entry(items[i], path);
        read(entry, i);
        entry.finish();
    }
}

// A stretch of the track taken by a structure, for the overlap checks.
struct Stretch {
    // `field` is the name to show in a refusal, such as "gaps[1]"; `from` and `to` are metres
    // along the track.
    std::string field;
    float from, to;
};

// Holds the rules that need more than one field or the built path. Each check throws at the first
// fault, so later checks may rely on what earlier ones let through. It keeps references to the
// level and path, which must both outlive it.
class Checker {
public:
    Checker(LevelData& level, const TrackPath& path) : level_(level), path_(path) {}

    // The order matters: `structures()` fills `stretches_` and `backs_`, and `pickupsAndHazards()`
    // looks points up in them. Run the other way round, those lookups would find nothing and let
    // an obstacle stand on a ramp.
    void run() {
        trackShape();
        marksAndGates();
        structures();
        pickupsAndHazards();
        guidance();
    }

private:
    float half() const { return level_.track.width * 0.5f; }

    // Takes a span in metres; a single point passes the same value twice. On a 200 m track a ramp
    // at 190 that is 12 m long ends at 202 and is refused, while one ending at exactly 200 passes.
    void onTrack(const std::string& field, float at, float end) const {
        if (at < 0 || end > path_.length())
            throw JsonRefusal{field,
                              "lies beyond the end of the track (" + JF::Show(std::round(path_.length())) + " m long)"};
    }
    // `margin` keeps the thing's centre in from the deck's edge, on either side. On an 8 m deck
    // with a margin of 0.8 the side may run from -3.2 to 3.2, ends included.
    void across(const std::string& field, float side, float margin) const {
        if (std::fabs(side) > half() - margin)
            throw JsonRefusal{field, "side " + JF::Show(side) + " is off the deck (at most " +
                                         JF::Show(half() - margin) + " m from the centre)"};
    }
    // Both ends count as inside, and the first match in the list's order is returned. The pointer
    // leads into the vector, so it holds good until something is added to it.
    static const Stretch* within(const std::vector<Stretch>& list, float at) {
        for (const Stretch& s : list)
            if (at >= s.from && at <= s.to) return &s;
        return nullptr;
    }
    // The structure a point falls on, if any. A booster belongs at a kicker's lip, so only
    // obstacles and respawns also keep off a kicker's back.
    const Stretch* structureAt(float at, bool orBack = true) const {
        // Structures are searched before back slopes, so where a kicker's back runs into a ditch
        // the refusal names the ditch.
        if (const Stretch* s = within(stretches_, at)) return s;
        return orBack ? within(backs_, at) : nullptr;
    }
    void clearOfStructures(const std::string& field, float at, bool orBack = true) const {
        if (const Stretch* s = structureAt(at, orBack)) throw JsonRefusal{field, "lies on " + s->field};
    }

    void trackShape() {
        if (path_.length() < 150 || path_.length() > 3000)
            throw JsonRefusal{"track.points", "make a track " + JF::Show(std::round(path_.length())) +
                                                  " m long; it must be between 150 and 3000 m"};
        // The grade is a fraction, rise over run, and is multiplied by 100 just for the message:
        // 0.25 shows as 25%.
        const float grade = path_.maxGrade();
        if (grade > LevelReader::kMaxGrade)
            throw JsonRefusal{"track.points", "climb or fall too steeply (a grade of " +
                                                  JF::Show(std::round(grade * 100)) + "%, at most " +
                                                  JF::Show(LevelReader::kMaxGrade * 100) + "%)"};
        // 57.3 is the degrees in a radian, so this is the turning rate, in degrees per metre, of a
        // circle whose radius is one and a half deck widths. An 8 m deck gives a 12 m radius and
        // about 4.8 degrees per metre; a wider deck must turn more gently.
        const float maxTurn = 57.3f / (1.5f * level_.track.width);
        if (path_.maxTurnRate() > maxTurn)
            throw JsonRefusal{"track.points",
                              "turn too sharply for a deck " + JF::Show(level_.track.width) + " m wide"};
        float a = 0, b = 0;
        // `a` and `b` are filled in by the call, for the message. The distance asked for grows
        // with the deck: 20 for one 8 m wide.
        if (path_.crossesItself(40, level_.track.width + 12, a, b))
            throw JsonRefusal{"track.points", "run into themselves: the track at " + JF::Show(std::round(a)) +
                                                  " m passes the track at " + JF::Show(std::round(b)) + " m"};
        // Starting below 0 lets the first key stand at distance 0. After it the distances must
        // strictly rise, so two keys at the same place are refused.
        float last = -1;
        for (size_t i = 0; i < level_.track.banking.size(); ++i) {
            const Vec2 key = level_.track.banking[i];
            onTrack(Entry("track.banking", i), key.x, key.x);
            if (key.x <= last) throw JsonRefusal{Entry("track.banking", i), "must come after the key before it"};
            last = key.x;
        }
    }

    void marksAndGates() {
        // The two arrays run in step: `names[i]` is the field that `marks[i]` was read from.
        const LevelMark* marks[] = {&level_.playerStart, &level_.ai1Start, &level_.ai2Start};
        const char* names[] = {"start.player", "start.ai1", "start.ai2"};
        for (int i = 0; i < 3; ++i) {
            across(names[i], marks[i]->side, 0.8f);
            // With the gate at 10 m, the nearest that can be read, a mark may stand from 1 m to 7
            // m.
            if (marks[i]->at < 1 || marks[i]->at > level_.startGate - 3)
                throw JsonRefusal{names[i], "must stand between 1 m and 3 m before the start gate (" +
                                                JF::Show(level_.startGate) + " m)"};
            // `j < i` compares each pair once and puts the blame on the later mark. The distance
            // is measured between the points in space, so marks level with each other along the
            // track pass if they are 2 m apart sideways.
            for (int j = 0; j < i; ++j) {
                const Vec3 a = path_.pointAt(marks[i]->at, marks[i]->side),
                           b = path_.pointAt(marks[j]->at, marks[j]->side);
                if (glm::length(a - b) < 2)
                    throw JsonRefusal{names[i], std::string("stands within 2 m of ") + names[j]};
            }
        }
        // The range used in reading starts at 110 m, which is enough for a start gate at 10 m; a
        // gate at 60 m needs the finish at 160 m or later.
        if (level_.finishGate < level_.startGate + 100)
            throw JsonRefusal{"finish.gate", "must be at least 100 m after the start gate"};
        if (level_.finishGate > path_.length() - 30)
            throw JsonRefusal{"finish.gate", "must leave at least 30 m of track after it (the track is " +
                                                 JF::Show(std::round(path_.length())) + " m long)"};
    }

    // Ramps come first because each gap looks for the ramp it is jumped from. Overlaps are tested
    // last, once ramps, gaps and bridges are all in `stretches_`.
    void structures() {
        const float h = half();
        for (size_t i = 0; i < level_.ramps.size(); ++i) {
            const LevelRamp& r = level_.ramps[i];
            const std::string field = Entry("ramps", i);
            onTrack(field, r.at, r.at + r.length);
            if (r.width > level_.track.width) throw JsonRefusal{field + ".width", "is wider than the track"};
            // The ramp's outer edge is what counts, not its centre: on an 8 m deck a 4 m wide ramp
            // may sit up to 2 m to either side.
            if (std::fabs(r.side) + r.width * 0.5f > h)
                throw JsonRefusal{field + ".side", "puts the ramp over the edge of the deck"};
            // A rider climbing hard into a kicker arrives too slow to get over its lip.
            const float run = std::min(r.at, LevelReader::kRunUpLength);
            // This is the average slope between the two ends of the run-up, along the centre line:
            // a rise of 3 m over 30 m gives 0.1, or 10%. A downhill run-up is negative and passes.
            // A run of 10 m or less counts as level, which also keeps the division away from zero.
            const float climb = run > 10 ? (path_.pointAt(r.at, 0).y - path_.pointAt(r.at - run, 0).y) / run : 0;
            if (climb > LevelReader::kMaxRunUpClimb)
                throw JsonRefusal{field + ".at", "has a run-up that climbs " + JF::Show(std::round(climb * 100)) +
                                                     "% (at most " + JF::Show(LevelReader::kMaxRunUpClimb * 100) +
                                                     "% over the " + JF::Show(LevelReader::kRunUpLength) +
                                                     " m before a ramp)"};
            // The ramp and its back go into separate lists because the overlap test reads
            // `stretches_` alone. With the back in there too, a ditch placed close behind its ramp
            // would be refused as an overlap.
            stretches_.push_back({field, r.at, r.at + r.length});
            // Its back may run down into the ditch it clears, but nothing else stands on it.
            backs_.push_back({field, r.at + r.length, r.at + r.length + TrackProfile::BackRun(r)});
        }
        for (size_t i = 0; i < level_.gaps.size(); ++i) {
            const LevelGap& g = level_.gaps[i];
            const std::string field = Entry("gaps", i);
            onTrack(field, g.at, g.at + g.length);
            // The depth the way out can climb at its slope over the gap's length less 1.5 m: a gap
            // of 11.5 m may be 10 times the slope deep. The message rounds the limit down to a
            // tenth, so the figure it shows is one that would be accepted.
            const float deepest = TrackProfile::kDitchExitSlope * (g.length - 1.5f);
            if (g.depth > deepest)
                throw JsonRefusal{field + ".depth", "is too deep to ride out of a gap " + JF::Show(g.length) +
                                                        " m long (at most " + JF::Show(std::floor(deepest * 10) / 10) +
                                                        " m)"};
            // The search does not stop at a match, so if several ramps clear the gap, the last in
            // the list is the one whose width and reach are tested.
            const LevelRamp* takeoff = nullptr;
            for (const LevelRamp& r : level_.ramps)
                if (TrackProfile::Clears(r, g)) takeoff = &r;
            if (!takeoff) throw JsonRefusal{field, "needs a ramp that ends at most 3 m before it"};
            if (takeoff->width < 3) throw JsonRefusal{field, "is jumped from a ramp narrower than 3 m"};
            // The limit depends on the chosen ramp's shape, so changing a ramp can make the gap
            // after it too long. It is rounded down for the message, as the depth is.
            const float clearable = LevelReader::ClearableGap(*takeoff);
            if (g.length > clearable)
                throw JsonRefusal{field + ".length", "is longer than its ramp can clear (at most " +
                                                         JF::Show(std::floor(clearable * 10) / 10) + " m)"};
            stretches_.push_back({field, g.at, g.at + g.length});
        }
        for (size_t i = 0; i < level_.bridges.size(); ++i) {
            const LevelBridge& b = level_.bridges[i];
            const std::string field = Entry("bridges", i);
            onTrack(field, b.at, b.at + b.length);
            stretches_.push_back({field, b.at, b.at + b.length});
        }
        for (size_t i = 0; i < stretches_.size(); ++i) {
            const Stretch& s = stretches_[i];
            // With the start gate at 20 m a structure may begin at 30 m. The kickers' backs are
            // not in this list, so they are not held to these limits.
            if (s.from < level_.startGate + 10 || s.to > level_.finishGate - 10)
                throw JsonRefusal{s.field,
                                  "must lie between 10 m after the start gate and 10 m before the finish gate"};
            // The comparisons are strict, so structures may touch: a ramp from 100 to 108 m and a
            // gap starting at 108 m pass, while a gap starting at 107 m is refused.
            for (size_t j = 0; j < i; ++j)
                if (s.from < stretches_[j].to && stretches_[j].from < s.to)
                    throw JsonRefusal{s.field, "overlaps " + stretches_[j].field};
        }
    }

    // Obstacles, boosters and respawns are kept off structures to differing degrees. Coins and
    // gems are tested against the track's length and width alone, so they may hang over a ramp or
    // a gap.
    void pickupsAndHazards() {
        for (size_t i = 0; i < level_.obstacles.size(); ++i) {
            const LevelObstacle& o = level_.obstacles[i];
            const std::string field = Entry("obstacles", i);
            onTrack(field, o.at, o.at);
            across(field + ".side", o.side, 0.6f);
            clearOfStructures(field, o.at);
            if (o.at < level_.startGate || o.at > level_.finishGate)
                throw JsonRefusal{field, "must lie between the start and finish gates"};
            // The lanes as ridden: drawn in toward the ramps, out around the obstacles.
            const float clear = TrackProfile::ObstacleHalfWidth(o.kind) + TrackProfile::kObstacleClearance - 0.05f;
            // `LaneAt` gives the lane where it is ridden at this distance, so an obstacle may
            // stand on the side written in the file if the lane bends far enough round it. The
            // message quotes the written side, since that is what the level's author can find.
            // `guidance()` has not yet run, so the loop goes by the list's size.
            for (size_t lane = 0; lane < level_.waypointLanes.size(); ++lane)
                if (std::fabs(o.side - TrackProfile::LaneAt(level_, o.at, level_.waypointLanes[lane])) < clear)
                    throw JsonRefusal{field + ".side", "blocks the lane of " +
                                                           std::string(lane == 0 ? "Waypoint1_" : "Waypoint2_") +
                                                           " (side " + JF::Show(level_.waypointLanes[lane]) + ")"};
        }
        for (size_t i = 0; i < level_.coins.size(); ++i) {
            const LevelCoinRow& c = level_.coins[i];
            const std::string field = Entry("coins", i);
            // The whole row must fit, not just its first coin; a row of length 0 is tested as a
            // point.
            onTrack(field, c.at, c.at + c.length);
            across(field + ".side", c.side, 0.5f);
        }
        for (size_t i = 0; i < level_.gems.size(); ++i) {
            onTrack(Entry("gems", i), level_.gems[i].at, level_.gems[i].at);
            across(Entry("gems", i) + ".side", level_.gems[i].side, 0.5f);
        }
        for (size_t i = 0; i < level_.boosters.size(); ++i) {
            const std::string field = Entry("boosters", i);
            onTrack(field, level_.boosters[i].at, level_.boosters[i].at);
            across(field + ".side", level_.boosters[i].side, 1.0f);
            // Passing false leaves the backs out, so a booster may lie just past a kicker's end,
            // but still not on the ramp itself, in a gap or on a bridge.
            clearOfStructures(field, level_.boosters[i].at, false);
        }
        for (size_t i = 0; i < level_.respawns.size(); ++i) {
            const std::string field = Entry("respawns", i);
            onTrack(field, level_.respawns[i], level_.respawns[i]);
            if (level_.respawns[i] > level_.finishGate) throw JsonRefusal{field, "lies after the finish gate"};
            // A respawned bicycle must stand on plain deck with room to roll before the next structure.
            if (const Stretch* s = structureAt(level_.respawns[i] + 8))
                throw JsonRefusal{field, "lies on or just before " + s->field};
            // Together with the test 8 m ahead this covers bridges entirely: a bridge is at least
            // 8 m long, so it cannot fit unseen between the two points.
            if (const Stretch* s = structureAt(level_.respawns[i])) throw JsonRefusal{field, "lies on " + s->field};
            // A bicycle put back there starts from rest, and needs its speed for the next kicker.
            for (size_t r = 0; r < level_.ramps.size(); ++r) {
                // Measured to the ramp's near end. A ramp behind the respawn point gives a
                // negative distance and is skipped: from 100 m, a ramp at 112 m leaves 12 m and
                // one at 80 m gives -20.
                const float runUp = level_.ramps[r].at - level_.respawns[i];
                if (runUp >= 0 && runUp < LevelReader::kRespawnRunUp)
                    throw JsonRefusal{field, "leaves only " + JF::Show(std::round(runUp)) +
                                                 " m to get up speed before " + Entry("ramps", r) + " (at least " +
                                                 JF::Show(LevelReader::kRespawnRunUp) + " m)"};
            }
            // A crash on an obstacle puts the bicycle back before it: far enough to see it and steer round.
            for (size_t o = 0; o < level_.obstacles.size(); ++o) {
                // As with the ramps, obstacles behind the point do not count, and a distance of
                // exactly `kRespawnClearance` is enough.
                const float ahead = level_.obstacles[o].at - level_.respawns[i];
                if (ahead >= 0 && ahead < LevelReader::kRespawnClearance)
                    throw JsonRefusal{field, "lies only " + JF::Show(std::round(ahead)) + " m before " +
                                                 Entry("obstacles", o) + " (at least " +
                                                 JF::Show(LevelReader::kRespawnClearance) + " m)"};
            }
        }
        respawnSpacing();
    }

    // A crash or R never costs more than a short stretch of the race: the respawn points follow
    // each other, from the start gate to the finish gate, at most `kRespawnSpacing` apart.
    void respawnSpacing() const {
        // The file may list respawn points in any order. They are sorted by distance, each with
        // its original index, so that a refusal still names the entry as the file has it.
        std::vector<std::pair<float, size_t>> order;
        for (size_t i = 0; i < level_.respawns.size(); ++i) order.push_back({level_.respawns[i], i});
        std::sort(order.begin(), order.end());
        // Counting starts at the gate, because a rider who has passed no respawn point yet has
        // just that behind them.
        float last = level_.startGate;
        for (const auto& [at, i] : order) {
            if (at - last > LevelReader::kRespawnSpacing)
                throw JsonRefusal{Entry("respawns", i),
                                  "lies " + JF::Show(std::round(at - last)) + " m after the respawn point or start " +
                                      "gate before it (at most " + JF::Show(LevelReader::kRespawnSpacing) + " m)"};
            // A point before the start gate must not move the mark backwards. With the gate at 20
            // m and points at 15 and 90 m, `last` stays 20 after the first, and the second is
            // measured as 70 m, not 75.
            last = std::max(last, at);
        }
        // The last leg needs its own test, as the loop looks back from each point and not ahead to
        // the finish.
        if (level_.finishGate - last > LevelReader::kRespawnSpacing)
            throw JsonRefusal{"respawns", "leave " + JF::Show(std::round(level_.finishGate - last)) +
                                              " m from the last respawn point to the finish gate (at most " +
                                              JF::Show(LevelReader::kRespawnSpacing) + " m)"};
    }

    void guidance() {
        // The reading already asks for two lanes; this keeps the fixed loop below within the list
        // whatever filled it.
        if (level_.waypointLanes.size() != 2)
            throw JsonRefusal{"waypoints.lanes", "must hold two sides, for Waypoint1_ and Waypoint2_"};
        for (size_t i = 0; i < 2; ++i) across(Entry("waypoints.lanes", i), level_.waypointLanes[i], 1.0f);
    }

    LevelData& level_;
    const TrackPath& path_;
    // Filled by `structures()` with ramps, then gaps, then bridges, so a lookup names them in that
    // order.
    std::vector<Stretch> stretches_;
    std::vector<Stretch> backs_;  // the kickers' back slopes
};

// Before the track's path is built from the points: the path needs points that are apart.
void CheckPointSpacing(const std::vector<Vec3>& pts) {
    // The distance is taken on the ground, without height: a step of 3 m in x and 2 m in z is
    // about 3.6 m and is refused, however much the track climbs between. Each point is compared
    // with its predecessor alone; the track meeting itself further on is `trackShape()`'s concern.
    for (size_t i = 1; i < pts.size(); ++i)
        if (std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z) < 4)
            throw JsonRefusal{Entry("track.points", i), "is closer than 4 m to the point before it"};
}

// The ranges here are rough bounds for a sensible number. `marksAndGates()` narrows them later,
// when the gate and the deck's width are known.
LevelMark ReadMark(JsonFields& start, const std::string& key) {
    JsonFields mark = start.object(key);
    LevelMark m;
    m.at = mark.number("at", 0, 100);
    m.side = mark.number("side", -10, 10);
    mark.finish();
    return m;
}

// Works in two stages: first each field alone, in the file's own terms, then the rules between
// fields. A fault in either leaves by throwing, so a half-read level is not returned.
LevelData ReadLevel(const json& root) {
    if (!root.is_object()) throw JsonRefusal{"", std::string("must hold an object, not ") + JF::TypeName(root)};
    JsonFields top(root, "");
    LevelData level;
    level.name = top.text("name", 40);
    level.map = top.integer("map", 0, 2);
    level.mission = top.integer("mission", 0, 7);

    JsonFields track = top.object("track");
    level.track.width = track.number("width", 5, 14);
    const json& points = track.list("points", 3, 200);
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string path = Entry("track.points", i);
        // The size is tested before the entries are indexed, because indexing past the end of a
        // constant JSON array is undefined.
        if (!points[i].is_array() || points[i].size() != 3)
            throw JsonRefusal{path, "must be a list of three numbers (x, height, z)"};
        level.track.points.push_back(Vec3(JF::NumberIn(points[i][0], path + "[0]", -4000, 4000),
                                          JF::NumberIn(points[i][1], path + "[1]", -200, 400),
                                          JF::NumberIn(points[i][2], path + "[2]", -4000, 4000)));
    }
    if (track.has("banking")) {
        const json& keys = track.list("banking", 0, 100);
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string path = Entry("track.banking", i);
            if (!keys[i].is_array() || keys[i].size() != 2)
                throw JsonRefusal{path, "must be a list of two numbers (distance, degrees)"};
            // `x` holds the distance along the track and `y` the angle in degrees. Whether the
            // distances rise and lie on the track is settled in `trackShape()`.
            level.track.banking.push_back(
                Vec2(JF::NumberIn(keys[i][0], path + "[0]", 0, 3000), JF::NumberIn(keys[i][1], path + "[1]", -15, 15)));
        }
    }
    track.finish();

    JsonFields start = top.object("start");
    level.playerStart = ReadMark(start, "player");
    level.ai1Start = ReadMark(start, "ai1");
    level.ai2Start = ReadMark(start, "ai2");
    level.startGate = start.number("gate", 10, 60);
    start.finish();
    JsonFields finish = top.object("finish");
    level.finishGate = finish.number("gate", 110, 3000);
    finish.finish();

    EachObject(top, "ramps", 60, [&](JsonFields& f, size_t) {
        LevelRamp r;
        r.at = f.number("at", 0, 3000);
        r.length = f.number("length", 3, 20);
        r.height = f.number("height", 0.3, 4);
        r.width = f.number("width", 2, 14, 4);
        r.side = f.number("side", -7, 7, 0);
        level.ramps.push_back(r);
    });
    EachObject(top, "gaps", 30, [&](JsonFields& f, size_t) {
        LevelGap g;
        g.at = f.number("at", 0, 3000);
        g.length = f.number("length", 2, 25);
        g.depth = f.number("depth", 0.5, 5, 2);
        level.gaps.push_back(g);
    });
    EachObject(top, "bridges", 20, [&](JsonFields& f, size_t) {
        LevelBridge b;
        b.at = f.number("at", 0, 3000);
        b.length = f.number("length", 8, 80);
        level.bridges.push_back(b);
    });
    EachObject(top, "obstacles", 200, [&](JsonFields& f, size_t) {
        LevelObstacle o;
        o.at = f.number("at", 0, 3000);
        o.side = f.number("side", -7, 7);
        // The kind is matched exactly, capitals included, so "Low" is refused.
        const std::string kind = f.text("kind", 10);
        if (kind == "low") o.kind = ObstacleKind::Low;
        else if (kind == "block") o.kind = ObstacleKind::Block;
        else throw JsonRefusal{f.pathOf("kind"), "must be \"low\" or \"block\", not \"" + kind + "\""};
        level.obstacles.push_back(o);
    });
    EachObject(top, "coins", 200, [&](JsonFields& f, size_t) {
        LevelCoinRow c;
        c.at = f.number("at", 0, 3000);
        c.length = f.number("length", 0, 60, 0);
        c.side = f.number("side", -7, 7, 0);
        c.count = f.integer("count", 1, 40);
        c.arc = f.number("arc", 0, 8, 0);
        // Several coins need a length to spread over; a single coin may keep a length of 0.
        if (c.count > 1 && c.length <= 0)
            throw JsonRefusal{f.pathOf("length"), "must be above 0 for more than one coin"};
        level.coins.push_back(c);
    });
    EachObject(top, "gems", 50, [&](JsonFields& f, size_t) {
        LevelGem g;
        g.at = f.number("at", 0, 3000);
        g.side = f.number("side", -7, 7, 0);
        g.height = f.number("height", 0.3, 8, 1);
        level.gems.push_back(g);
    });
    EachObject(top, "boosters", 40, [&](JsonFields& f, size_t) {
        LevelBooster b;
        b.at = f.number("at", 0, 3000);
        b.side = f.number("side", -7, 7, 0);
        level.boosters.push_back(b);
    });
    // Read without a `has` test and with a least size of 1, unlike the lists above: a level needs
    // at least one respawn point.
    const json& respawns = top.list("respawns", 1, 40);
    for (size_t i = 0; i < respawns.size(); ++i)
        level.respawns.push_back(JF::NumberIn(respawns[i], Entry("respawns", i), 0, 3000));

    JsonFields waypoints = top.object("waypoints");
    level.waypointSpacing = waypoints.number("spacing", LevelReader::kMinWaypointSpacing, 40);
    const json& lanes = waypoints.list("lanes", 2, 2);
    // Both entries are indexed directly, which relies on the size of exactly two asked for in the
    // line above. The first is for Waypoint1_, the second for Waypoint2_.
    level.waypointLanes = {JF::NumberIn(lanes[0], "waypoints.lanes[0]", -7, 7),
                           JF::NumberIn(lanes[1], "waypoints.lanes[1]", -7, 7)};
    waypoints.finish();
    JsonFields progress = top.object("progress");
    level.progressSpacing = progress.number("spacing", 8, 60);
    progress.finish();
    if (top.has("decoration")) {
        JsonFields decoration = top.object("decoration");
        level.decorationDensity = decoration.number("density", 0, 3, 1);
        // A missing seed becomes 1, so the value is fixed for a given file. The range starts at 0,
        // so the cast to unsigned changes nothing.
        level.decorationSeed = unsigned(decoration.has("seed") ? decoration.integer("seed", 0, 1000000) : 1);
        decoration.finish();
    }
    top.finish();

    CheckPointSpacing(level.track.points);
    // The path serves the checks alone and is dropped on return; the level carries just the points
    // and banking it was built from.
    const TrackPath path(level.track);
    Checker(level, path).run();
    return level;
}

}  // namespace

// Gives the longest gap, in metres, that a rider at `kReferenceSpeed` can be expected to jump from
// this ramp. `structures()` holds each gap to it.
float LevelReader::ClearableGap(const LevelRamp& ramp) {
    // A rider leaves the kicker along its straight part; the flight is measured down to deck level
    // and shortened for safety.
    const float angle = std::atan(TrackProfile::LipSlope(ramp));
    // To follow the sum, take a speed of 10 m/s, a lip slope of 0.5 and a height of 1 m: `vx` is
    // 8.94 and `vy` 4.47, the flight lasts about 1.10 s, and four fifths of the distance covered
    // is about 7.9 m.
    const float v = kReferenceSpeed, g = 9.81f;
    const float vx = v * std::cos(angle), vy = v * std::sin(angle);
    // The later root of `height + vy * t - g * t * t / 2 = 0`, the moment the rider is back at
    // deck level. Ramp heights are read as at least 0.3, so the square root is of a positive
    // number. Drag is left out.
    const float time = (vy + std::sqrt(vy * vy + 2 * g * ramp.height)) / g;
    return 0.8f * vx * time;
}

// `fileName` is used for messages and for `level.file`; nothing is opened here, so text from
// elsewhere can be parsed too. Exceptions other than `JsonRefusal` pass through to the caller.
std::optional<LevelData> LevelReader::Parse(const std::string& text, const std::string& fileName, ContentError& error) {
    const auto root = JsonFields::ParseText(text, fileName, error);
    if (!root) return std::nullopt;
    try {
        LevelData level = ReadLevel(*root);
        level.file = fileName;
        return level;
    } catch (const JsonRefusal& refusal) {
        // The problem is worded to follow the field's name, as in "ramps[2].width" and "is wider
        // than the track"; new refusals should keep to that form.
        error = {fileName, refusal.field, refusal.problem};
        return std::nullopt;
    }
}

// A file that cannot be read and one that breaks a rule both end in `nullopt`; `error` is what
// tells them apart.
std::optional<LevelData> LevelReader::Read(const std::filesystem::path& file, ContentError& error) {
    const auto text = JsonFields::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

}  // namespace game
