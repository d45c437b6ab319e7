/*
 * Turns the riders' JSON text into `RiderTemplate` records and keeps them for lookup by index. The
 * helpers read one field or object each and throw `JsonRefusal` at a bad value; `Parse` catches it
 * and turns it into the catalog's error. `Load` adds reading from disk, and `Shared` wraps a
 * single catalog that is loaded once for the whole program.
 */
#include "game/rider/RiderCatalog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/content/ContentFolder.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

using json = nlohmann::json;

engine::Color ReadColour(JsonFields& fields, const std::string& key) {
    const json& value = fields.require(key);
    const std::string hint = "must be a colour written \"#RRGGBB\"";
    if (!value.is_string()) throw JsonRefusal{fields.pathOf(key), hint};
    const auto text = value.get<std::string>();
    // Checked in full before any conversion, since `std::stoi` would read "1g" as 1 and would
    // throw its own exception type for "gg", which `Parse` does not catch.
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) throw JsonRefusal{fields.pathOf(key), hint + ", not \"" + text + "\""};
    // `at` is the position of a two-digit pair after the '#'. In "#FF8000", `channel(3)` reads
    // "80", which is 128, and returns about 0.502.
    auto channel = [&](size_t at) { return float(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), 1};
}

// One of `names`, as the index of its place in the list.
template <class E, size_t N>
E ReadChoice(JsonFields& fields, const std::string& key, const char* const (&names)[N]) {
    // The position in `names` is cast straight to the enum, so the list must have the enumerators'
    // order, counted from 0. A value that is not a string falls through to the same refusal as an
    // unknown word.
    const json& value = fields.require(key);
    std::string all;
    for (size_t i = 0; i < N; ++i) all += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    if (value.is_string())
        for (size_t i = 0; i < N; ++i)
            if (value.get<std::string>() == names[i]) return E(i);
    throw JsonRefusal{fields.pathOf(key), "must be one of " + all};
}

RiderTemplate::Look ReadLook(JsonFields& f) {
    RiderTemplate::Look l;
    // Reordering one of these lists silently changes what existing files mean: "stocky" is read as
    // `Build(2)` only because it stands third.
    static const char* const builds[] = {"slim", "average", "stocky"};
    static const char* const hairStyles[] = {"none", "short", "long", "bun"};
    static const char* const headwear[] = {"none", "cap", "helmet", "beanie"};
    static const char* const facewear[] = {"none", "beard", "bandana"};
    l.height = f.number("height", 1.5, 2.0);
    l.build = ReadChoice<RiderTemplate::Build>(f, "build", builds);
    l.skin = ReadColour(f, "skin");
    l.hair = ReadColour(f, "hair");
    l.hairStyle = ReadChoice<RiderTemplate::HairStyle>(f, "hairStyle", hairStyles);
    l.top = ReadColour(f, "top");
    l.bottom = ReadColour(f, "bottom");
    l.shoes = ReadColour(f, "shoes");
    l.accent = ReadColour(f, "accent");
    l.shortSleeves = f.boolean("shortSleeves");
    l.shorts = f.boolean("shorts");
    l.glasses = f.boolean("glasses");
    l.headwear = ReadChoice<RiderTemplate::Headwear>(f, "headwear", headwear);
    l.facewear = ReadChoice<RiderTemplate::Facewear>(f, "facewear", facewear);
    return l;
}

RiderTemplate ReadRider(JsonFields& f, int expectedIndex) {
    RiderTemplate r;
    r.index = f.integer("index", 0, RiderTemplate::kCount - 1);
    // Keeps index and list position equal, which lets `Find` use a rider's index directly as a
    // subscript.
    if (r.index != expectedIndex)
        throw JsonRefusal{f.pathOf("index"), "is " + std::to_string(r.index) + " but the rider stands at place " +
                                                 std::to_string(expectedIndex) + " of the list"};
    r.name = f.text("name", 40);
    r.description = f.text("description", 200);
    JsonFields price = f.object("price");
    r.price.isGem = price.boolean("isGem");
    r.price.amountPrize = price.integer("amountPrize", 0, 1000000);
    price.finish();
    JsonFields ratings = f.object("ratings");
    r.ratings.stamina = ratings.integer("stamina", 0, 100);
    r.ratings.power = ratings.integer("power", 0, 100);
    r.ratings.skill = ratings.integer("skill", 0, 100);
    ratings.finish();
    JsonFields look = f.object("look");
    r.look = ReadLook(look);
    look.finish();
    f.finish();
    return r;
}

}  // namespace

bool RiderCatalog::Parse(const std::string& text, const std::string& fileName) {
    const auto root = JsonFields::ParseText(text, fileName, error_);
    if (!root) return false;
    try {
        JsonFields top(*root, "");
        const json& list = top.list("riders", RiderTemplate::kCount, RiderTemplate::kCount);
        // Riders are collected in a local list and moved into `riders_` only after the last check,
        // so a refusal at the final rider still leaves the previous catalog whole.
        std::vector<RiderTemplate> read;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = "riders[" + std::to_string(i) + "]";
            if (!list[i].is_object()) throw JsonRefusal{path, "must be an object"};
            // The path is handed down so that a refusal deep inside a rider still names its place,
            // starting with "riders[3]" for the fourth one.
            JsonFields rider(list[i], path);
            read.push_back(ReadRider(rider, int(i)));
        }
        top.finish();
        riders_ = std::move(read);
        error_ = {};
        return true;
    } catch (const JsonRefusal& refusal) {
        error_ = {fileName, refusal.field, refusal.problem};
        return false;
    }
}

bool RiderCatalog::Load(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    const auto text = JsonFields::ReadFile(file, error_);
    return text && Parse(*text, file.string());
}

// Gives null for a negative index, one past the end, or an empty catalog. The pointer leads into
// `riders_`, so it must not be kept across a later successful `Parse` or `Load`.
const RiderTemplate* RiderCatalog::Find(int index) const {
    return index >= 0 && index < count() ? &riders_[size_t(index)] : nullptr;
}

namespace {

// A static inside a function is made on first call, so the hint can be set even while other
// globals are still being initialised.
std::filesystem::path& ContentHint() {
    static std::filesystem::path hint;
    return hint;
}

}  // namespace

// Has no effect on the shared catalog once `Shared` has been called, because the path is read only
// while that catalog is being built.
void RiderCatalog::UseContentFolder(std::filesystem::path folder) { ContentHint() = std::move(folder); }

const RiderCatalog& RiderCatalog::Shared() {
    // Runs once. After a failure the empty catalog stays for the rest of the run with no second
    // attempt, so callers must cope with `Find` returning null.
    static const RiderCatalog catalog = [] {
        RiderCatalog c;
        std::string problem;
        const auto folder = ContentFolder::Find(ContentHint(), problem);
        if (!folder) engine::Debug::logError("The riders cannot be read: " + problem);
        else if (!c.Load(*folder / "riders")) engine::Debug::logError(c.error().message());
        return c;
    }();
    return catalog;
}

}  // namespace game
