/*
 * Turns the garage's JSON into type headers and upgrade prices, with a built-in set to fall back
 * on. Load starts from that set, reads the text and hands it to Parse, which fills a separate
 * object and passes it out only after the last check. The readers report a bad value by throwing
 * JsonRefusal, which Parse catches and turns into the ContentError that Load logs.
 */
#include "game/garage/GarageContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

using json = nlohmann::json;

std::vector<std::string> ReadNames(JsonFields& fields, const std::string& key, size_t count) {
    const json& list = fields.list(key, count, count);
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = fields.pathOf(key) + "[" + std::to_string(i) + "]";
        // The type test must come first: get<std::string>() on another JSON type throws the
        // library's own exception, which Parse does not catch. An empty text counts as blank, like
        // one of spaces only.
        const bool blank = !list[i].is_string() ||
                           list[i].get<std::string>().find_first_not_of(' ') == std::string::npos;
        if (blank) throw JsonRefusal{path, "must be a header text"};
        if (list[i].get<std::string>().size() > 40) throw JsonRefusal{path, "is longer than 40 characters"};
        names.push_back(list[i].get<std::string>());
    }
    return names;
}

std::vector<int> ReadPrices(JsonFields& fields, const std::string& key) {
    const json& list = fields.list(key, 2, 20);
    std::vector<int> prices;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = fields.pathOf(key) + "[" + std::to_string(i) + "]";
        const float value = JsonFields::NumberIn(list[i], path, 0, 1000000);
        // 1200.5 cuts to 1200, differs and is refused. The range check above keeps the cast in
        // bounds, and a float holds whole numbers up to 1000000 exactly.
        if (value != float(int(value))) throw JsonRefusal{path, "must be a whole number of coins"};
        prices.push_back(int(value));
    }
    return prices;
}

}  // namespace

GarageContent GarageContent::BuiltIn() {
    GarageContent c;
    c.bicycleTypes = {"MOUNTAIN BIKES", "FAT BIKES", "OFF-ROAD BIKES", "PREMIUM BIKES"};
    c.riderTypes = {"STREET RIDERS", "TRAIL RIDERS", "LEGENDS"};
    // Ten entries make level 9 the top; at level 1 the next speed level costs 500.
    c.speedPrices = {0, 500, 1200, 0, 2500, 4000, 0, 6500, 9000, 12000};
    c.jumpPrices = {0, 400, 1000, 0, 2000, 3500, 0, 5500, 8000, 11000};
    c.coinPrices = {0, 800, 1600, 0, 3200, 5000, 0, 8000, 11000, 15000};
    return c;
}

bool GarageContent::Parse(const std::string& text, const std::string& fileName, GarageContent& out,
                          ContentError& error) {
    const auto root = JsonFields::ParseText(text, fileName, error);
    if (!root) return false;
    try {
        JsonFields top(*root, "");
        GarageContent read;
        read.bicycleTypes = ReadNames(top, "bicycleTypes", kBicycleTypes);
        read.riderTypes = ReadNames(top, "riderTypes", kRiderTypes);
        JsonFields upgrades = top.object("upgrades");
        read.speedPrices = ReadPrices(upgrades, "speed");
        read.jumpPrices = ReadPrices(upgrades, "jump");
        read.coinPrices = ReadPrices(upgrades, "coin");
        upgrades.finish();
        top.finish();
        out = std::move(read);
        return true;
    } catch (const JsonRefusal& refusal) {
        error = {fileName, refusal.field, refusal.problem};
        return false;
    }
}

GarageContent GarageContent::Load(const std::filesystem::path& contentFolder) {
    const auto file = contentFolder / "garage" / kFileName;
    ContentError error;
    // Parse changes this only on success, so a failed read or a refused file returns the built-in
    // values.
    GarageContent content = BuiltIn();
    const auto text = JsonFields::ReadFile(file, error);
    if (!text || !Parse(*text, file.string(), content, error)) engine::Debug::logError(error.message());
    return content;
}

}  // namespace game
