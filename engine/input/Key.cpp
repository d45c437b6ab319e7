/*
 * Translates between Key values and their text names. Both directions share one table indexed by
 * the enum, and parsing adds a few short aliases and bare digits after it, so whatever keyName
 * gives for a real key parses back to that key.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Must follow the order of Key exactly, since the index is the key's value.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Alias {
    std::string_view name;
    Key key;
};

// Names here must be lower case, as they are compared with text already lowered.
constexpr Alias kAliases[] = {
    {"up", Key::UpArrow},       {"down", Key::DownArrow},   {"left", Key::LeftArrow},
    {"right", Key::RightArrow}, {"enter", Key::Return},     {"esc", Key::Escape},
    {"shift", Key::LeftShift},  {"ctrl", Key::LeftControl}, {"alt", Key::LeftAlt},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    const std::string wanted = lower(name);
    if (wanted.empty()) return std::nullopt;
    // Starts past "None", so that word yields nullopt; a caller that allows an empty key must test
    // for it itself.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (lower(kNames[i]) == wanted) return Key(i);
    for (const Alias& a : kAliases)
        if (a.name == wanted) return a.key;
    // "7" becomes Alpha0 + 7, which is Alpha7.
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '9')
        return Key(size_t(Key::Alpha0) + size_t(wanted[0] - '0'));
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const size_t i = size_t(key);
    // Key::Count and anything beyond it read as "None".
    return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace engine
