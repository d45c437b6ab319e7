#include "game/level/LevelReader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/level/TrackPath.h"

namespace game {

namespace {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;

// Thrown inside this file only, to stop at the first fault and report it with its field.
struct Refusal {
    std::string field;
    std::string problem;
};

std::string Show(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

const char* TypeName(const json& value) {
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

float NumberIn(const json& value, const std::string& path, double min, double max) {
    if (!value.is_number()) throw Refusal{path, std::string("must be a number, not ") + TypeName(value)};
    const double n = value.get<double>();
    if (!std::isfinite(n) || n < min || n > max)
        throw Refusal{path, "must be between " + Show(min) + " and " + Show(max) + ", not " + Show(n)};
    return float(n);
}

// One JSON object being read. It remembers which keys were taken, so that a misspelt or unknown
// key is refused instead of being silently ignored.
class Fields {
  public:
    Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    std::string pathOf(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& path() const { return path_; }

    bool has(const std::string& key) {
        if (!object_.contains(key)) return false;
        used_.insert(key);
        return !object_.at(key).is_null();
    }
    const json& require(const std::string& key) {
        if (!object_.contains(key)) throw Refusal{pathOf(key), "missing"};
        used_.insert(key);
        return object_.at(key);
    }
    float number(const std::string& key, double min, double max) {
        return NumberIn(require(key), pathOf(key), min, max);
    }
    float number(const std::string& key, double min, double max, float fallback) {
        return has(key) ? number(key, min, max) : fallback;
    }
    int integer(const std::string& key, int min, int max) {
        const json& value = require(key);
        if (!value.is_number_integer())
            throw Refusal{pathOf(key), std::string("must be a whole number, not ") + TypeName(value)};
        const auto n = value.get<long long>();
        if (n < min || n > max)
            throw Refusal{pathOf(key),
                          "must be between " + Show(min) + " and " + Show(max) + ", not " + Show(double(n))};
        return int(n);
    }
    std::string text(const std::string& key, size_t maxLength) {
        const json& value = require(key);
        if (!value.is_string())
            throw Refusal{pathOf(key), std::string("must be text, not ") + TypeName(value)};
        auto s = value.get<std::string>();
        if (s.find_first_not_of(" \t") == std::string::npos) throw Refusal{pathOf(key), "must not be empty"};
        if (s.size() > maxLength)
            throw Refusal{pathOf(key), "is longer than " + std::to_string(maxLength) + " characters"};
        if (s.find_first_of("\n\r") != std::string::npos) throw Refusal{pathOf(key), "must be a single line"};
        return s;
    }
    const json& list(const std::string& key, size_t minSize, size_t maxSize) {
        const json& value = require(key);
        if (!value.is_array())
            throw Refusal{pathOf(key), std::string("must be a list, not ") + TypeName(value)};
        if (value.size() < minSize || value.size() > maxSize)
            throw Refusal{pathOf(key), "must hold between " + std::to_string(minSize) + " and " +
                                           std::to_string(maxSize) + " entries, not " +
                                           std::to_string(value.size())};
        return value;
    }
    Fields object(const std::string& key) {
        const json& value = require(key);
        if (!value.is_object())
            throw Refusal{pathOf(key), std::string("must be an object, not ") + TypeName(value)};
        return Fields(value, pathOf(key));
    }
    // Call once every field has been read.
    void finish() const {
        for (const auto& item : object_.items())
            if (!used_.count(item.key())) throw Refusal{pathOf(item.key()), "unknown field"};
    }

  private:
    const json& object_;
    std::string path_;
    std::set<std::string> used_;
};

std::string Entry(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Each entry of an optional list of objects.
template <class F>
void EachObject(Fields& fields, const std::string& key, size_t maxSize, F&& read) {
    if (!fields.has(key)) return;
    const json& items = fields.list(key, 0, maxSize);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string path = fields.pathOf(Entry(key, i));
        if (!items[i].is_object())
            throw Refusal{path, std::string("must be an object, not ") + TypeName(items[i])};
        Fields entry(items[i], path);
        read(entry, i);
        entry.finish();
    }
}

// A stretch of the track taken by a structure, for the overlap checks.
struct Stretch {
    std::string field;
    float from, to;
};

class Checker {
  public:
    Checker(LevelData& level, const TrackPath& path) : level_(level), path_(path) {}

    void run() {
        trackShape();
        marksAndGates();
        structures();
        pickupsAndHazards();
        guidance();
    }

  private:
    float half() const { return level_.track.width * 0.5f; }

    void onTrack(const std::string& field, float at, float end) const {
        if (at < 0 || end > path_.length())
            throw Refusal{
                field, "lies beyond the end of the track (" + Show(std::round(path_.length())) + " m long)"};
    }
    void across(const std::string& field, float side, float margin) const {
        if (std::fabs(side) > half() - margin)
            throw Refusal{field, "side " + Show(side) + " is off the deck (at most " + Show(half() - margin) +
                                     " m from the centre)"};
    }
    // The structure a point falls on, if any.
    const Stretch* structureAt(float at) const {
        for (const Stretch& s : stretches_)
            if (at >= s.from && at <= s.to) return &s;
        return nullptr;
    }
    void clearOfStructures(const std::string& field, float at) const {
        if (const Stretch* s = structureAt(at)) throw Refusal{field, "lies on " + s->field};
    }

    void trackShape() {
        const auto& pts = level_.track.points;
        for (size_t i = 1; i < pts.size(); ++i)
            if (std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z) < 4)
                throw Refusal{Entry("track.points", i), "is closer than 4 m to the point before it"};
        if (path_.length() < 150 || path_.length() > 3000)
            throw Refusal{"track.points", "make a track " + Show(std::round(path_.length())) +
                                              " m long; it must be between 150 and 3000 m"};
        const float grade = path_.maxGrade();
        if (grade > LevelReader::kMaxGrade)
            throw Refusal{"track.points", "climb or fall too steeply (a grade of " +
                                              Show(std::round(grade * 100)) + "%, at most " +
                                              Show(LevelReader::kMaxGrade * 100) + "%)"};
        const float maxTurn = 57.3f / (1.5f * level_.track.width);
        if (path_.maxTurnRate() > maxTurn)
            throw Refusal{"track.points",
                          "turn too sharply for a deck " + Show(level_.track.width) + " m wide"};
        float a = 0, b = 0;
        if (path_.crossesItself(40, level_.track.width + 12, a, b))
            throw Refusal{"track.points", "run into themselves: the track at " + Show(std::round(a)) +
                                              " m passes the track at " + Show(std::round(b)) + " m"};
        float last = -1;
        for (size_t i = 0; i < level_.track.banking.size(); ++i) {
            const Vec2 key = level_.track.banking[i];
            onTrack(Entry("track.banking", i), key.x, key.x);
            if (key.x <= last) throw Refusal{Entry("track.banking", i), "must come after the key before it"};
            last = key.x;
        }
    }

    void marksAndGates() {
        const LevelMark* marks[] = {&level_.playerStart, &level_.ai1Start, &level_.ai2Start};
        const char* names[] = {"start.player", "start.ai1", "start.ai2"};
        for (int i = 0; i < 3; ++i) {
            across(names[i], marks[i]->side, 0.8f);
            if (marks[i]->at < 1 || marks[i]->at > level_.startGate - 3)
                throw Refusal{names[i], "must stand between 1 m and 3 m before the start gate (" +
                                            Show(level_.startGate) + " m)"};
            for (int j = 0; j < i; ++j) {
                const Vec3 a = path_.pointAt(marks[i]->at, marks[i]->side),
                           b = path_.pointAt(marks[j]->at, marks[j]->side);
                if (glm::length(a - b) < 2)
                    throw Refusal{names[i], std::string("stands within 2 m of ") + names[j]};
            }
        }
        if (level_.finishGate < level_.startGate + 100)
            throw Refusal{"finish.gate", "must be at least 100 m after the start gate"};
        if (level_.finishGate > path_.length() - 30)
            throw Refusal{"finish.gate", "must leave at least 30 m of track after it (the track is " +
                                             Show(std::round(path_.length())) + " m long)"};
    }

    void structures() {
        const float h = half();
        for (size_t i = 0; i < level_.ramps.size(); ++i) {
            const LevelRamp& r = level_.ramps[i];
            const std::string field = Entry("ramps", i);
            onTrack(field, r.at, r.at + r.length);
            if (r.width > level_.track.width) throw Refusal{field + ".width", "is wider than the track"};
            if (std::fabs(r.side) + r.width * 0.5f > h)
                throw Refusal{field + ".side", "puts the ramp over the edge of the deck"};
            stretches_.push_back({field, r.at, r.at + r.length});
        }
        for (size_t i = 0; i < level_.gaps.size(); ++i) {
            const LevelGap& g = level_.gaps[i];
            const std::string field = Entry("gaps", i);
            onTrack(field, g.at, g.at + g.length);
            if (g.depth > 0.35f * (g.length - 1.5f))
                throw Refusal{field + ".depth",
                              "is too deep to ride out of a gap " + Show(g.length) + " m long (at most " +
                                  Show(std::floor(0.35f * (g.length - 1.5f) * 10) / 10) + " m)"};
            const LevelRamp* takeoff = nullptr;
            for (const LevelRamp& r : level_.ramps)
                if (r.at + r.length <= g.at + 0.01f && r.at + r.length >= g.at - 3) takeoff = &r;
            if (!takeoff) throw Refusal{field, "needs a ramp that ends at most 3 m before it"};
            if (takeoff->width < 3) throw Refusal{field, "is jumped from a ramp narrower than 3 m"};
            const float clearable = LevelReader::ClearableGap(*takeoff);
            if (g.length > clearable)
                throw Refusal{field + ".length", "is longer than its ramp can clear (at most " +
                                                     Show(std::floor(clearable * 10) / 10) + " m)"};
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
            if (s.from < level_.startGate + 10 || s.to > level_.finishGate - 10)
                throw Refusal{s.field,
                              "must lie between 10 m after the start gate and 10 m before the finish gate"};
            for (size_t j = 0; j < i; ++j)
                if (s.from < stretches_[j].to && stretches_[j].from < s.to)
                    throw Refusal{s.field, "overlaps " + stretches_[j].field};
        }
    }

    void pickupsAndHazards() {
        for (size_t i = 0; i < level_.obstacles.size(); ++i) {
            const LevelObstacle& o = level_.obstacles[i];
            const std::string field = Entry("obstacles", i);
            onTrack(field, o.at, o.at);
            across(field + ".side", o.side, 0.6f);
            clearOfStructures(field, o.at);
            if (o.at < level_.startGate || o.at > level_.finishGate)
                throw Refusal{field, "must lie between the start and finish gates"};
            for (size_t lane = 0; lane < level_.waypointLanes.size(); ++lane)
                if (std::fabs(o.side - level_.waypointLanes[lane]) < 1.3f)
                    throw Refusal{field + ".side", "blocks the lane of " +
                                                       std::string(lane == 0 ? "Waypoint1_" : "Waypoint2_") +
                                                       " (side " + Show(level_.waypointLanes[lane]) + ")"};
        }
        for (size_t i = 0; i < level_.coins.size(); ++i) {
            const LevelCoinRow& c = level_.coins[i];
            const std::string field = Entry("coins", i);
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
            clearOfStructures(field, level_.boosters[i].at);
        }
        for (size_t i = 0; i < level_.respawns.size(); ++i) {
            const std::string field = Entry("respawns", i);
            onTrack(field, level_.respawns[i], level_.respawns[i]);
            if (level_.respawns[i] > level_.finishGate) throw Refusal{field, "lies after the finish gate"};
            // A respawned bicycle must stand on plain deck with room to roll before the next structure.
            if (const Stretch* s = structureAt(level_.respawns[i] + 8))
                throw Refusal{field, "lies on or just before " + s->field};
            if (const Stretch* s = structureAt(level_.respawns[i]))
                throw Refusal{field, "lies on " + s->field};
        }
    }

    void guidance() {
        if (level_.waypointLanes.size() != 2)
            throw Refusal{"waypoints.lanes", "must hold two sides, for Waypoint1_ and Waypoint2_"};
        for (size_t i = 0; i < 2; ++i) across(Entry("waypoints.lanes", i), level_.waypointLanes[i], 1.0f);
    }

    LevelData& level_;
    const TrackPath& path_;
    std::vector<Stretch> stretches_;
};

LevelMark ReadMark(Fields& start, const std::string& key) {
    Fields mark = start.object(key);
    LevelMark m;
    m.at = mark.number("at", 0, 100);
    m.side = mark.number("side", -10, 10);
    mark.finish();
    return m;
}

LevelData ReadLevel(const json& root) {
    if (!root.is_object()) throw Refusal{"", std::string("must hold an object, not ") + TypeName(root)};
    Fields top(root, "");
    LevelData level;
    level.name = top.text("name", 40);
    level.map = top.integer("map", 0, 2);
    level.mission = top.integer("mission", 0, 7);

    Fields track = top.object("track");
    level.track.width = track.number("width", 5, 14);
    const json& points = track.list("points", 3, 200);
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string path = Entry("track.points", i);
        if (!points[i].is_array() || points[i].size() != 3)
            throw Refusal{path, "must be a list of three numbers (x, height, z)"};
        level.track.points.push_back(Vec3(NumberIn(points[i][0], path + "[0]", -4000, 4000),
                                          NumberIn(points[i][1], path + "[1]", -200, 400),
                                          NumberIn(points[i][2], path + "[2]", -4000, 4000)));
    }
    if (track.has("banking")) {
        const json& keys = track.list("banking", 0, 100);
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string path = Entry("track.banking", i);
            if (!keys[i].is_array() || keys[i].size() != 2)
                throw Refusal{path, "must be a list of two numbers (distance, degrees)"};
            level.track.banking.push_back(Vec2(NumberIn(keys[i][0], path + "[0]", 0, 3000),
                                               NumberIn(keys[i][1], path + "[1]", -15, 15)));
        }
    }
    track.finish();

    Fields start = top.object("start");
    level.playerStart = ReadMark(start, "player");
    level.ai1Start = ReadMark(start, "ai1");
    level.ai2Start = ReadMark(start, "ai2");
    level.startGate = start.number("gate", 10, 60);
    start.finish();
    Fields finish = top.object("finish");
    level.finishGate = finish.number("gate", 110, 3000);
    finish.finish();

    EachObject(top, "ramps", 60, [&](Fields& f, size_t) {
        LevelRamp r;
        r.at = f.number("at", 0, 3000);
        r.length = f.number("length", 3, 20);
        r.height = f.number("height", 0.3, 4);
        r.width = f.number("width", 2, 14, 4);
        r.side = f.number("side", -7, 7, 0);
        level.ramps.push_back(r);
    });
    EachObject(top, "gaps", 30, [&](Fields& f, size_t) {
        LevelGap g;
        g.at = f.number("at", 0, 3000);
        g.length = f.number("length", 2, 25);
        g.depth = f.number("depth", 0.5, 5, 2);
        level.gaps.push_back(g);
    });
    EachObject(top, "bridges", 20, [&](Fields& f, size_t) {
        LevelBridge b;
        b.at = f.number("at", 0, 3000);
        b.length = f.number("length", 8, 80);
        level.bridges.push_back(b);
    });
    EachObject(top, "obstacles", 200, [&](Fields& f, size_t) {
        LevelObstacle o;
        o.at = f.number("at", 0, 3000);
        o.side = f.number("side", -7, 7);
        const std::string kind = f.text("kind", 10);
        if (kind == "low")
            o.kind = ObstacleKind::Low;
        else if (kind == "block")
            o.kind = ObstacleKind::Block;
        else
            throw Refusal{f.pathOf("kind"), "must be \"low\" or \"block\", not \"" + kind + "\""};
        level.obstacles.push_back(o);
    });
    EachObject(top, "coins", 200, [&](Fields& f, size_t) {
        LevelCoinRow c;
        c.at = f.number("at", 0, 3000);
        c.length = f.number("length", 0, 60, 0);
        c.side = f.number("side", -7, 7, 0);
        c.count = f.integer("count", 1, 40);
        c.arc = f.number("arc", 0, 8, 0);
        if (c.count > 1 && c.length <= 0)
            throw Refusal{f.pathOf("length"), "must be above 0 for more than one coin"};
        level.coins.push_back(c);
    });
    EachObject(top, "gems", 50, [&](Fields& f, size_t) {
        LevelGem g;
        g.at = f.number("at", 0, 3000);
        g.side = f.number("side", -7, 7, 0);
        g.height = f.number("height", 0.3, 8, 1);
        level.gems.push_back(g);
    });
    EachObject(top, "boosters", 40, [&](Fields& f, size_t) {
        LevelBooster b;
        b.at = f.number("at", 0, 3000);
        b.side = f.number("side", -7, 7, 0);
        level.boosters.push_back(b);
    });
    const json& respawns = top.list("respawns", 1, 40);
    for (size_t i = 0; i < respawns.size(); ++i)
        level.respawns.push_back(NumberIn(respawns[i], Entry("respawns", i), 0, 3000));

    Fields waypoints = top.object("waypoints");
    level.waypointSpacing = waypoints.number("spacing", LevelReader::kMinWaypointSpacing, 40);
    const json& lanes = waypoints.list("lanes", 2, 2);
    level.waypointLanes = {NumberIn(lanes[0], "waypoints.lanes[0]", -7, 7),
                           NumberIn(lanes[1], "waypoints.lanes[1]", -7, 7)};
    waypoints.finish();
    Fields progress = top.object("progress");
    level.progressSpacing = progress.number("spacing", 8, 60);
    progress.finish();
    if (top.has("decoration")) {
        Fields decoration = top.object("decoration");
        level.decorationDensity = decoration.number("density", 0, 3, 1);
        level.decorationSeed = unsigned(decoration.has("seed") ? decoration.integer("seed", 0, 1000000) : 1);
        decoration.finish();
    }
    top.finish();

    const TrackPath path(level.track);
    Checker(level, path).run();
    return level;
}

}  // namespace

float LevelReader::ClearableGap(const LevelRamp& ramp) {
    // The kicker's lip climbs at 1.6 × height / length (see the ramp's profile in the generator);
    // the flight is measured down to deck level and shortened for safety.
    const float angle = std::atan(1.6f * ramp.height / ramp.length);
    const float v = kReferenceSpeed, g = 9.81f;
    const float vx = v * std::cos(angle), vy = v * std::sin(angle);
    const float time = (vy + std::sqrt(vy * vy + 2 * g * ramp.height)) / g;
    return 0.8f * vx * time;
}

std::optional<LevelData> LevelReader::Parse(const std::string& text, const std::string& fileName,
                                            ContentError& error) {
    error = {fileName, "", ""};
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error.problem = std::string("is not valid JSON: ") + e.what();
        return std::nullopt;
    }
    try {
        LevelData level = ReadLevel(root);
        level.file = fileName;
        return level;
    } catch (const Refusal& refusal) {
        error.field = refusal.field;
        error.problem = refusal.problem;
        return std::nullopt;
    }
}

std::optional<LevelData> LevelReader::Read(const std::filesystem::path& file, ContentError& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = {file.string(), "", "cannot be opened"};
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

}  // namespace game
