/*
 * Turns the park's JSON into ParkData, or into a ContentError that tells what was wrong. Read
 * loads the text and passes it to Parse, which parses it and lets ReadPark walk the fields. The
 * checks on that walk throw JsonRefusal, and Parse is the one place here that catches it, so
 * callers get an empty optional instead of an exception for a refused field.
 */
#include "game/training/ParkReader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/content/JsonFields.h"

namespace game::ParkReader {

namespace {

using json = nlohmann::json;

struct KindName {
    const char* name;
    ParkPieceKind kind;
};

// The words accepted for `kind`; a new ParkPieceKind needs a row here before a file can use it.
constexpr KindName kKinds[] = {{"kicker", ParkPieceKind::Kicker},   {"table", ParkPieceKind::Table},
                               {"landing", ParkPieceKind::Landing}, {"halfpipe", ParkPieceKind::HalfPipe},
                               {"wood", ParkPieceKind::Wood},       {"logs", ParkPieceKind::LogRail},
                               {"circuit", ParkPieceKind::Circuit}, {"respawn", ParkPieceKind::Respawn}};

ParkPieceKind KindOf(JsonFields& fields) {
    const std::string name = fields.text("kind", 20);
    for (const KindName& k : kKinds)
        if (name == k.name) return k.kind;
    // Built from the table, so the message follows it: "kicker, table, landing" and so on.
    std::string known;
    for (const KindName& k : kKinds) known += std::string(known.empty() ? "" : ", ") + k.name;
    throw JsonRefusal{fields.pathOf("kind"), "\"" + name + "\" is no piece kind (" + known + ")"};
}

// A piece's defaults are its kind's usual size, so a file gives only what differs.
ParkPiece ReadPiece(JsonFields& f, float half) {
    // The values already in `p` serve as the fallbacks below: 4 m long, 4 m wide, 1 m high, radius
    // 14, for whichever kind was read.
    ParkPiece p;
    p.kind = KindOf(f);
    p.at = f.pair("at", -half, half);
    p.heading = f.number("heading", -360, 360, 0);
    p.length = f.number("length", 0.5, 60, p.length);
    p.width = f.number("width", 0.5, 20, p.width);
    p.height = f.number("height", 0.1, 8, p.height);
    if (f.has("count")) p.count = f.integer("count", 1, 8);
    p.radius = f.number("radius", 4, 60, p.radius);
    return p;
}

ParkData ReadPark(const json& root, const std::string& file) {
    if (!root.is_object()) throw JsonRefusal{"", std::string("must be an object, not ") + JsonFields::TypeName(root)};
    JsonFields fields(root, "");
    ParkData park;
    park.file = file;
    park.name = fields.text("name", 60);
    park.environment = fields.integer("environment", 0, 2);
    // Read before any position, because half of it limits them: a size of 160 allows -80 to 80.
    park.size = fields.number("size", 40, 400);
    const float half = park.size * 0.5f;
    JsonFields start = fields.object("start");
    park.start = start.pair("at", -half, half);
    park.startHeading = start.number("heading", -360, 360, 0);
    // finish() comes after the object's last read, so a new field has to be read above it.
    start.finish();
    const json& pieces = fields.list("pieces", 1, 200);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Gives errors a place such as "pieces[2]", counted from 0.
        const std::string path = "pieces[" + std::to_string(i) + "]";
        if (!pieces[i].is_object())
            throw JsonRefusal{path, std::string("must be an object, not ") + JsonFields::TypeName(pieces[i])};
        JsonFields entry(pieces[i], path);
        park.pieces.push_back(ReadPiece(entry, half));
        entry.finish();
    }
    if (fields.has("decoration")) {
        JsonFields decoration = fields.object("decoration");
        park.decorationDensity = decoration.number("density", 0, 3, 1);
        // The top of the range, 2^30, fits a signed int and the bottom is 0, so the cast keeps the
        // value.
        if (decoration.has("seed")) park.decorationSeed = unsigned(decoration.integer("seed", 0, 1 << 30));
        decoration.finish();
    }
    fields.finish();
    return park;
}

}  // namespace

std::filesystem::path ParkFile(const std::filesystem::path& content) { return content / "levels" / "park.json"; }

std::optional<ParkData> Parse(const std::string& text, const std::string& fileName, ContentError& error) {
    const std::optional<json> root = JsonFields::ParseText(text, fileName, error);
    if (!root) return std::nullopt;
    try {
        return ReadPark(*root, fileName);
    } catch (const JsonRefusal& refusal) {
        error = {fileName, refusal.field, refusal.problem};
        return std::nullopt;
    }
}

std::optional<ParkData> Read(const std::filesystem::path& file, ContentError& error) {
    const std::optional<std::string> text = JsonFields::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

}  // namespace game::ParkReader
