/*
 * Turns the JSON text of one bicycle into a BicycleTemplate, or into a single ContentError. Read()
 * fetches the text and Parse() turns it into a JSON tree; ReadBicycle() then walks the sections,
 * each helper filling its part of the template and checking values against one another. CheckFit()
 * runs last, because it compares parts from different sections. The first fault found throws a
 * JsonRefusal, which Parse() catches, so a half-filled template does not reach the caller.
 */
#include "game/content/BicycleTemplateReader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/content/JsonFields.h"

namespace game {

namespace {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;

using JF = JsonFields;

std::string ShowPoint(const Vec3& p) { return "(" + JF::Show(p.x) + ", " + JF::Show(p.y) + ", " + JF::Show(p.z) + ")"; }

// Samples a curve between two times and refuses it when it leaves the allowed values.
void RequireCurveWithin(const engine::AnimationCurve& curve, const std::string& path, float from, float to, float min,
                        float max) {
    // Keys within the limits are not enough, since tangents can carry the curve past them in
    // between. The loop takes 65 points with both ends included; over -1 to 1 they lie 0.03125
    // apart.
    constexpr int samples = 64;
    for (int i = 0; i <= samples; ++i) {
        const float t = from + (to - from) * float(i) / samples;
        const float v = curve.Evaluate(t);
        if (v < min || v > max)
            throw JsonRefusal{
                path, "evaluates to " + JF::Show(v) + " at " + JF::Show(t) + ", outside " + JF::ShowRange(min, max)};
    }
}

// `coverFrom`..`coverTo`: the inputs the controller evaluates the curve at.
engine::AnimationCurve ReadCurve(JsonFields& fields, const std::string& key, float coverFrom, float coverTo) {
    const json& list = fields.list(key, 0, SIZE_MAX);
    const std::string path = fields.pathOf(key);
    // Key times must rise strictly, so a single key could not cover a span such as -1 to 1.
    if (list.size() < 2) throw JsonRefusal{path, "needs at least two keys"};
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string keyPath = path + "[" + std::to_string(i) + "]";
        if (!list[i].is_object())
            throw JsonRefusal{keyPath, std::string("must be an object, not ") + JF::TypeName(list[i])};
        JsonFields k(list[i], keyPath);
        engine::Keyframe frame;
        frame.time = k.number("time", -1e4, 1e4);
        frame.value = k.number("value", -1e5, 1e5);
        frame.inTangent = k.number("inTangent", -1e5, 1e5);
        frame.outTangent = k.number("outTangent", -1e5, 1e5);
        k.finish();
        // Equal times are refused as well as falling ones. The cover check after the loop depends
        // on this order, as it takes the first and last keys for the earliest and latest.
        if (!keys.empty() && frame.time <= keys.back().time)
            throw JsonRefusal{keyPath + ".time", "keys out of order: " + JF::Show(frame.time) +
                                                     " does not come after " + JF::Show(keys.back().time)};
        keys.push_back(frame);
    }
    // Keys may reach beyond the span but not stop short of it: for 0 to 12, keys from 0 to 15 pass
    // and keys from 0 to 10 are refused, since the controller would then ask for values nobody
    // authored.
    if (keys.front().time > coverFrom || keys.back().time < coverTo)
        throw JsonRefusal{path, "keys must cover " + JF::Show(coverFrom) + " to " + JF::Show(coverTo) + ", not " +
                                    JF::Show(keys.front().time) + " to " + JF::Show(keys.back().time)};
    return engine::AnimationCurve(std::move(keys));
}

// Reads two hex digits per channel and divides by 255: "#FF8000" gives 1, 0.502 and 0, and alpha
// keeps its preset 1 because the loop ends at the seventh character. With nine characters the
// fourth pass sets alpha.
engine::Color ReadColour(JsonFields& fields, const std::string& key) {
    const json& value = fields.require(key);
    const std::string path = fields.pathOf(key);
    const std::string hint = "must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!value.is_string()) throw JsonRefusal{path, hint};
    const auto text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw JsonRefusal{path, hint + ", not \"" + text + "\""};
    float channels[4] = {1, 1, 1, 1};
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const std::string digits = text.substr(1 + c * 2, 2);
        // Checked before stoi, which is more lenient: it would read "+F" as 15 and "1G" as 1,
        // stopping at the first character it cannot use.
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw JsonRefusal{path, hint + ", not \"" + text + "\""};
        channels[c] = float(std::stoi(digits, nullptr, 16)) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Fills the controller section and finishes the nested objects it opens; finish() on the section
// itself is left to ReadBicycle(). Some fields are checked against ones read earlier, so the order
// of reading matters.
void ReadController(JsonFields& f, BicycleTemplate::Controller& c) {
    c.isFatBike = f.boolean("isFatBike");
    c.isMountainBike = f.boolean("isMountainBike");
    c.isOffroadBike = f.boolean("isOffroadBike");
    c.isPennyFarthing = f.boolean("isPennyFarthing");
    c.isPremium = f.boolean("isPremium");
    // None of the four set is allowed and means a bicycle of no special kind. The refusal is
    // placed on isFatBike whichever two flags clash.
    if (int(c.isFatBike) + int(c.isMountainBike) + int(c.isOffroadBike) + int(c.isPennyFarthing) > 1)
        throw JsonRefusal{f.pathOf("isFatBike"),
                          "a bicycle is at most one of fat bike, mountain bike, off-road bike and penny-farthing"};
    // Read before reversingSpeed and steerAngle, which are both measured against it. Its lower
    // limit of 1 also keeps the steering curve's span from being empty.
    c.topSpeed = f.number("topSpeed", 1, 60);
    c.torque = f.number("torque", 0, 1000);
    c.relaxedSpeed = f.number("relaxedSpeed", 0, 1);
    c.reversingSpeed = f.number("reversingSpeed", 0, 60);
    if (c.reversingSpeed >= c.topSpeed) throw JsonRefusal{f.pathOf("reversingSpeed"), "must be below topSpeed"};
    c.axisAngle = f.number("axisAngle", 0, 45);
    c.centerOfMassOffset = f.point("centerOfMassOffset", 3);
    c.oscillationAmount = f.number("oscillationAmount", 0, 15);
    c.oscillationAffectSteerRatio = f.number("oscillationAffectSteerRatio", 0, 2);

    // A negative push would turn the brake (twice the curve, backwards) into a push forwards.
    c.accelerationCurve = ReadCurve(f, "accelerationCurve", -1, 1);
    RequireCurveWithin(c.accelerationCurve, f.pathOf("accelerationCurve"), -1, 1, 0, 5000);
    // The span depends on the bicycle: with a topSpeed of 12 the keys must run from 0 or below to
    // 12 or above, and the check after it samples every 12 / 64 = 0.1875 m/s.
    c.steerAngle = ReadCurve(f, "steerAngle", 0, c.topSpeed);
    RequireCurveWithin(c.steerAngle, f.pathOf("steerAngle"), 0, c.topSpeed, 0, 60);
    c.leanCurve = ReadCurve(f, "leanCurve", -1, 1);
    RequireCurveWithin(c.leanCurve, f.pathOf("leanCurve"), -1, 1, -60, 60);

    JsonFields friction = f.object("wheelFrictionSettings");
    // The table holds pointers because the loop variables are copies; writing through them is what
    // reaches the template. Both wheels pass the same check this way.
    for (auto [wheel, target] : {std::pair{"fFriction", &c.wheelFrictionSettings.fFriction},
                                 {"rFriction", &c.wheelFrictionSettings.rFriction}}) {
        *target = friction.pair(wheel, 0, 2);
        // Equal values pass: 0.9 with 0.7 and 0.8 with 0.8 are accepted, 0.7 with 0.9 is refused.
        if (target->y > target->x)
            throw JsonRefusal{friction.pathOf(wheel),
                              "dynamic friction (second) must not exceed static friction (first)"};
    }
    friction.finish();

    JsonFields pedals = f.object("pedalAdjustments");
    c.pedalAdjustments.crankRadius = pedals.number("crankRadius", 0.05, 0.3);
    c.pedalAdjustments.lPedalOffset = pedals.point("lPedalOffset", 0.3);
    c.pedalAdjustments.rPedalOffset = pedals.point("rPedalOffset", 0.3);
    c.pedalAdjustments.pedalingSpeed = pedals.number("pedalingSpeed", 0, 20);
    // +X is right, so the sign of x tells the sides apart. This catches swapped pedals, and an x
    // of 0 is refused for either side.
    if (c.pedalAdjustments.lPedalOffset.x >= 0)
        throw JsonRefusal{pedals.pathOf("lPedalOffset[0]"), "the left pedal must sit left of the crank (x below 0)"};
    if (c.pedalAdjustments.rPedalOffset.x <= 0)
        throw JsonRefusal{pedals.pathOf("rPedalOffset[0]"), "the right pedal must sit right of the crank (x above 0)"};
    pedals.finish();

    c.groundConformity = f.boolean("groundConformity");
    c.inelasticCollision = f.boolean("inelasticCollision");
    c.wheelieInput = f.boolean("wheelieInput");
    c.wheelieToggle = f.boolean("wheelieToggle");
    c.bunnyHopStrength = f.number("bunnyHopStrength", 0, 30);

    JsonFields recorder = f.object("wayPointSystem");
    const json& state = recorder.require("recordingState");
    // A value that is not a string equals neither name and so ends in the same refusal as a
    // misspelt one. The comparison minds upper and lower case.
    if (state == "DoNothing") c.wayPointSystem.recordingState = 0;
    else if (state == "Record") c.wayPointSystem.recordingState = 1;
    else throw JsonRefusal{recorder.pathOf("recordingState"), "a template starts as \"DoNothing\" or \"Record\""};
    c.wayPointSystem.frameIncrement = recorder.integer("frameIncrement", 1, 600);
    recorder.finish();

    JsonFields air = f.object("airTimeSettings");
    c.airTimeSettings.freestyle = air.boolean("freestyle");
    c.airTimeSettings.airTimeRotationSensitivity = air.number("airTimeRotationSensitivity", 0, 10);
    // At or below the airborne clearance, free rotation would start while still on the ground.
    c.airTimeSettings.heightThreshold = air.number("heightThreshold", 1.2, 20);
    // The limit itself is shut out: a threshold of 1.2 is refused and 1.25 passes.
    if (c.airTimeSettings.heightThreshold <= 1.2f)
        throw JsonRefusal{air.pathOf("heightThreshold"),
                          "must be above 1.2, the clearance at which the bicycle counts as airborne"};
    c.airTimeSettings.groundSnapSensitivity = air.number("groundSnapSensitivity", 0.01, 50);
    air.finish();

    c.pedalingclip = f.text("pedalingclip", 40);
    c.notPedalingclip = f.text("notPedalingclip", 40);
}

void ReadSuspension(JsonFields& f, BicycleTemplate::Suspension& s) {
    s.enable = f.boolean("enable");
    s.frontSpring = f.number("frontSpring", 0, 1e6);
    s.frontDamper = f.number("frontDamper", 0, 1e5);
    s.rearSpring = f.number("rearSpring", 0, 1e6);
    s.rearDamper = f.number("rearDamper", 0, 1e5);
    // The pivot may be left out, and rearPivot then stays empty, which readers of the template
    // must allow for.
    if (f.has("rearPivot")) s.rearPivot = f.point("rearPivot", 3);
    // Applies even when enable is false, so switching the suspension on later cannot meet a rear
    // spring without a pivot. A pivot without a spring is accepted.
    if (s.rearSpring > 0 && !s.rearPivot)
        throw JsonRefusal{f.pathOf("rearPivot"), "a rear spring needs the swing arm's pivot"};
    // One end is enough: a front spring of 20000 with a rear spring of 0 passes, two zeros with
    // enable set do not.
    if (s.enable && s.frontSpring <= 0 && s.rearSpring <= 0)
        throw JsonRefusal{f.pathOf("enable"), "suspension is on but neither spring is set"};
}

void ReadBodies(JsonFields& f, BicycleTemplate::Bodies& b) {
    JsonFields frame = f.object("frame");
    b.frame.mass = frame.number("mass", 10, 500);
    b.frame.drag = frame.number("drag", 0, 10);
    b.frame.colliderCenter = frame.point("colliderCenter", 3);
    b.frame.colliderSize = frame.point("colliderSize", 5);
    // A box needs a positive extent on each axis. The message names the axis by its place in the
    // list, so a flat box with y of 0 is reported at colliderSize[1].
    for (int i = 0; i < 3; ++i)
        if (b.frame.colliderSize[i] <= 0)
            throw JsonRefusal{frame.pathOf("colliderSize[" + std::to_string(i) + "]"), "must be above 0"};
    frame.finish();
    // Front and rear share the same limits. Whether these physics wheels match the visible ones is
    // left to CheckFit(), as the geometry has not been read yet.
    for (auto [key, wheel] : {std::pair{"frontWheel", &b.frontWheel}, {"rearWheel", &b.rearWheel}}) {
        JsonFields w = f.object(key);
        wheel->position = w.point("position", 3);
        wheel->radius = w.number("radius", 0.1, 1.0);
        wheel->mass = w.number("mass", 0.2, 50);
        wheel->angularDrag = w.number("angularDrag", 0, 10);
        wheel->bounciness = w.number("bounciness", 0, 1);
        w.finish();
    }
}

// Fills the visible shape of the bicycle. Tubes are appended rather than assigned, so the geometry
// passed in has to start empty, as it does in the fresh template made by ReadBicycle().
void ReadGeometry(JsonFields& f, BicycleTemplate::Geometry& g) {
    g.wheelbase = f.number("wheelbase", 0.5, 2.5);

    const json& tubes = f.list("tubes", 0, SIZE_MAX);
    if (tubes.size() < 3) throw JsonRefusal{f.pathOf("tubes"), "a frame needs at least three tubes"};
    for (size_t i = 0; i < tubes.size(); ++i) {
        // The place in the list becomes part of the path, so a fault in the third tube is reported
        // under tubes[2].
        const std::string path = f.pathOf("tubes") + "[" + std::to_string(i) + "]";
        if (!tubes[i].is_object())
            throw JsonRefusal{path, std::string("must be an object, not ") + JF::TypeName(tubes[i])};
        JsonFields t(tubes[i], path);
        BicycleTemplate::Tube tube;
        tube.name = t.text("name", 40);
        tube.from = t.point("from", 3);
        tube.to = t.point("to", 3);
        tube.radius = t.number("radius", 0.003, 0.1);
        t.finish();
        // Two ends at the same point would leave the tube without a direction, so a model could
        // not be laid along it.
        if (engine::vec::magnitude(tube.to - tube.from) < 0.01f)
            throw JsonRefusal{path + ".to", "a tube must be at least 0.01 long"};
        g.tubes.push_back(tube);
    }

    JsonFields fork = f.object("fork");
    g.fork.steerTop = fork.point("steerTop", 3);
    g.fork.crown = fork.point("crown", 3);
    g.fork.legSpacing = fork.number("legSpacing", 0.05, 0.4);
    g.fork.legRadius = fork.number("legRadius", 0.005, 0.06);
    // The fork turns about the line through these two points. Demanding a height difference also
    // rules out equal points, which would define no line.
    if (g.fork.steerTop.y <= g.fork.crown.y) throw JsonRefusal{fork.pathOf("steerTop"), "must be above the crown"};
    fork.finish();

    JsonFields bar = f.object("handlebar");
    g.handlebar.pivot = bar.point("pivot", 3);
    g.handlebar.centre = bar.point("centre", 3);
    g.handlebar.width = bar.number("width", 0.3, 1.0);
    g.handlebar.tubeRadius = bar.number("tubeRadius", 0.005, 0.03);
    g.handlebar.gripLength = bar.number("gripLength", 0, 0.25);
    g.handlebar.gripRadius = bar.number("gripRadius", 0.005, 0.04);
    g.handlebar.rise = bar.number("rise", -0.3, 0.3);
    g.handlebar.sweep = bar.number("sweep", -0.3, 0.3);
    bar.finish();

    JsonFields saddle = f.object("saddle");
    g.saddle.position = saddle.point("position", 3);
    g.saddle.postBase = saddle.point("postBase", 3);
    g.saddle.length = saddle.number("length", 0.1, 0.4);
    g.saddle.width = saddle.number("width", 0.05, 0.3);
    g.saddle.thickness = saddle.number("thickness", 0.01, 0.15);
    g.saddle.postRadius = saddle.number("postRadius", 0.005, 0.03);
    saddle.finish();

    for (auto [key, wheel] : {std::pair{"frontWheel", &g.frontWheel}, {"rearWheel", &g.rearWheel}}) {
        JsonFields w = f.object(key);
        wheel->centre = w.point("centre", 3);
        wheel->radius = w.number("radius", 0.1, 1.0);
        wheel->tyreWidth = w.number("tyreWidth", 0.01, 0.15);
        wheel->tyreThickness = w.number("tyreThickness", 0.005, 0.15);
        wheel->hubRadius = w.number("hubRadius", 0.01, 0.15);
        wheel->spokeCount = w.integer("spokeCount", 0, 120);
        // One or two spokes are refused, while 0 stands for a disc wheel and skips this check.
        if (wheel->spokeCount > 0 && wheel->spokeCount < 3)
            throw JsonRefusal{w.pathOf("spokeCount"), "must be 0 (a disc) or at least 3"};
        // Measured along the radius from the axle outwards: a wheel of radius 0.34 with a hub of
        // 0.03 and a tyre of 0.04 keeps 0.27 between them, while one of radius 0.1 with 0.06 and
        // 0.05 is refused.
        if (wheel->hubRadius + wheel->tyreThickness >= wheel->radius)
            throw JsonRefusal{w.pathOf("tyreThickness"), "tyre and hub leave no room for the rim and spokes"};
        w.finish();
    }

    JsonFields crank = f.object("crank");
    g.crank.axle = crank.point("axle", 3);
    g.crank.length = crank.number("length", 0.05, 0.3);
    crank.finish();

    JsonFields pedal = f.object("pedal");
    g.pedal.length = pedal.number("length", 0.03, 0.2);
    g.pedal.width = pedal.number("width", 0.03, 0.2);
    g.pedal.thickness = pedal.number("thickness", 0.005, 0.05);
    pedal.finish();

    for (auto [key, target] : {std::pair{"fGear", &g.fGear}, {"rGear", &g.rGear}}) {
        // A missing gear is no fault yet; its optional stays empty and the check after the loop
        // decides whether that is allowed.
        if (!f.has(key)) continue;
        JsonFields gear = f.object(key);
        BicycleTemplate::Gear value;
        value.radius = gear.number("radius", 0.01, 0.2);
        // The lower limit also serves the sine below: with 0 teeth the angle would be a division
        // by zero.
        value.teeth = gear.integer("teeth", 8, 80);
        gear.finish();
        // A chain's pitch (12.7 mm) fixes the size of a ring for its number of teeth.
        const float pitchRadius = 0.0127f / (2.0f * std::sin(3.14159265f / float(value.teeth)));
        // The ring's radius is half the pitch over the sine of half a tooth's angle. For 44 teeth
        // that is 0.0127 / (2 * 0.0713) = 0.089, and with 20 percent either way radii from about
        // 0.071 to 0.107 pass.
        if (std::abs(value.radius - pitchRadius) > 0.2f * pitchRadius)
            throw JsonRefusal{gear.pathOf("radius"), std::to_string(value.teeth) +
                                                         " teeth make a ring of radius about " + JF::Show(pitchRadius)};
        *target = value;
    }
    // Can only be judged after both keys have been looked at. Neither gear means direct drive; one
    // alone is reported under rGear, whichever is missing.
    if (g.fGear.has_value() != g.rGear.has_value())
        throw JsonRefusal{f.pathOf("rGear"), "a chain needs both gears or neither"};
}

void ReadColours(JsonFields& f, BicycleTemplate::Colours& c) {
    c.frame = ReadColour(f, "frame");
    c.accent = ReadColour(f, "accent");
    c.tyre = ReadColour(f, "tyre");
    c.rim = ReadColour(f, "rim");
    c.saddle = ReadColour(f, "saddle");
}

// A difference equal to the tolerance still passes. The message shows both numbers, so `what` has
// to read as the source of the expected one.
void RequireNear(const std::string& path, float value, float expected, float tolerance, const std::string& what) {
    if (std::abs(value - expected) > tolerance)
        throw JsonRefusal{path, "is " + JF::Show(value) + " but " + what + " gives " + JF::Show(expected)};
}

// The tolerance is on the straight-line distance, not on each axis: 0.015 off on two axes makes
// 0.021 and is refused, though either alone would pass.
void RequirePointNear(const std::string& path, const Vec3& value, const Vec3& expected, const std::string& what) {
    if (engine::vec::magnitude(value - expected) > 0.02f)
        throw JsonRefusal{path, "is " + ShowPoint(value) + " but " + what + " is at " + ShowPoint(expected)};
}

// The parts must fit together: the wheels stand on the ground at the wheelbase, the physics
// wheels sit where the visible ones are, and the crank turns the pedals clear of the ground.
void CheckFit(const BicycleTemplate& b) {
    const auto& g = b.geometry;
    // The origin lies on the ground, so a standing wheel has its centre at the height of its
    // radius: with a radius of 0.34, a centre height of 0.33 is accepted and 0.30 is not.
    for (auto [key, wheel] : {std::pair{"frontWheel", &g.frontWheel}, {"rearWheel", &g.rearWheel}}) {
        const std::string path = std::string("geometry.") + key + ".centre";
        RequireNear(path + "[1]", wheel->centre.y, wheel->radius, 0.02f, "a wheel standing on the ground");
        RequireNear(path + "[0]", wheel->centre.x, 0, 0.01f, "the middle of the bicycle");
    }
    // Front minus rear, as +Z is forward: centres at 0.52 and -0.53 give 1.05. Swapped wheels give
    // a negative length, which cannot match a wheelbase of at least 0.5.
    RequireNear("geometry.wheelbase", g.wheelbase, g.frontWheel.centre.z - g.rearWheel.centre.z, 0.01f,
                "the wheel centres");
    // The same wheel is authored twice, once for physics and once for the model. Without these
    // checks the bicycle could visibly float above the ground or sink into it.
    RequirePointNear("bodies.frontWheel.position", b.bodies.frontWheel.position, g.frontWheel.centre,
                     "the front wheel");
    RequirePointNear("bodies.rearWheel.position", b.bodies.rearWheel.position, g.rearWheel.centre, "the rear wheel");
    RequireNear("bodies.frontWheel.radius", b.bodies.frontWheel.radius, g.frontWheel.radius, 0.02f, "the front wheel");
    RequireNear("bodies.rearWheel.radius", b.bodies.rearWheel.radius, g.rearWheel.radius, 0.02f, "the rear wheel");
    // The crank's length is also written in two sections, so changing one in a file means changing
    // the other; 2 mm of difference is let through.
    RequireNear("geometry.crank.length", g.crank.length, b.controller.pedalAdjustments.crankRadius, 0.002f,
                "controller.pedalAdjustments.crankRadius");
    // The lowest point of a pedal's circle, less the pedal's thickness. An axle at 0.28 with a
    // crank of 0.17 and a pedal of 0.02 clears the ground by 0.09; an axle at 0.21 would leave
    // 0.02 and be refused.
    const float pedalClearance = g.crank.axle.y - g.crank.length - g.pedal.thickness;
    if (pedalClearance < 0.03f) throw JsonRefusal{"geometry.crank.axle", "the pedals would strike the ground"};
    // Half the box's height below its centre: a centre at 0.7 and a height of 0.8 put the bottom
    // at 0.3. A box that just touches the ground, at 0, is refused too.
    const float frameBottom = b.bodies.frame.colliderCenter.y - b.bodies.frame.colliderSize.y / 2;
    if (frameBottom <= 0) throw JsonRefusal{"bodies.frame.colliderCenter", "the frame's box reaches the ground"};
}

// Reads the sections in turn into one fresh template. Each section is opened, read and then
// finished, so a new field has to be read before the finish() of the object that holds it.
BicycleTemplate ReadBicycle(const json& root) {
    if (!root.is_object())
        throw JsonRefusal{"", std::string("the file must hold one object, not ") + JF::TypeName(root)};
    // The empty path marks the top of the file.
    JsonFields f(root, "");
    BicycleTemplate b;
    // Limits the index to 0 to 17. That no two files share one cannot be seen from here;
    // BicycleCatalog checks it over the whole set.
    b.index = f.integer("index", 0, BicycleTemplate::kBicycleCount - 1);
    b.name = f.text("name", 40);
    b.description = f.text("description", 160);

    JsonFields price = f.object("price");
    b.price.isGems = price.boolean("isGems");
    b.price.prizeAmount = price.integer("prizeAmount", 0, 1000000);
    price.finish();

    JsonFields ratings = f.object("ratings");
    b.ratings.speed = ratings.integer("speed", 0, 100);
    b.ratings.grip = ratings.integer("grip", 0, 100);
    b.ratings.jump = ratings.integer("jump", 0, 100);
    ratings.finish();

    JsonFields controller = f.object("controller");
    ReadController(controller, b.controller);
    controller.finish();

    JsonFields status = f.object("status");
    b.status.impactThreshold = status.number("impactThreshold", 0.5, 100);
    status.finish();

    JsonFields suspension = f.object("suspension");
    ReadSuspension(suspension, b.suspension);
    suspension.finish();

    JsonFields bodies = f.object("bodies");
    ReadBodies(bodies, b.bodies);
    bodies.finish();

    JsonFields geometry = f.object("geometry");
    ReadGeometry(geometry, b.geometry);
    geometry.finish();

    JsonFields colours = f.object("colours");
    ReadColours(colours, b.colours);
    colours.finish();

    // Comes after the last section has been asked for, and before CheckFit(), so faults in single
    // fields are reported ahead of parts that do not fit together.
    f.finish();
    CheckFit(b);
    return b;
}

}  // namespace

// Works on text from anywhere: fileName is not opened here, it only goes into messages and
// sourceFile.
std::optional<BicycleTemplate> BicycleTemplateReader::Parse(const std::string& text, const std::string& fileName,
                                                            ContentError& error) {
    const auto root = JsonFields::ParseText(text, fileName, error);
    if (!root) return std::nullopt;
    // Just JsonRefusal is caught, so an exception of another type would pass on to the caller and
    // end the catalog's loading loop.
    try {
        BicycleTemplate bicycle = ReadBicycle(*root);
        bicycle.sourceFile = fileName;
        return bicycle;
    } catch (const JsonRefusal& refusal) {
        // The refusal knows the field and the problem but not the file, which is added here.
        error = {fileName, refusal.field, refusal.problem};
        return std::nullopt;
    }
}

// Both stages report through the same `error`, so the caller need not know whether fetching the
// text or reading its contents failed.
std::optional<BicycleTemplate> BicycleTemplateReader::Read(const std::filesystem::path& file, ContentError& error) {
    const auto text = JsonFields::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

}  // namespace game
