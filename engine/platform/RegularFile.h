#pragma once
// Reading a whole file that the player or a designer hands the program: only a regular file is
// read (a pipe, a device or a folder would block or never end), and only up to a size cap, so a
// link to /dev/zero or a huge file is refused instead of filling the memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

namespace RegularFile {

inline constexpr size_t kContentCap = 1 << 20;  // a level, a bicycle or the theme
inline constexpr size_t kScriptCap = 1 << 20;   // a scenario script
inline constexpr size_t kRecordCap = 64 << 10;  // a one-record settings or clock file

// The file's bytes; nothing, with `problem` set to a short reason ("is not a regular file",
// "is larger than 1 MiB", "cannot be opened" for a missing file), when it cannot be read.
std::optional<std::string> Read(const std::filesystem::path& file, size_t cap, std::string& problem);

// "" for a regular file (links followed) or a missing one, else why it is not one.
std::string NotRegular(const std::filesystem::path& file);

// "1 MiB", "64 KiB": a cap as the messages show it.
std::string ShowSize(size_t bytes);

}  // namespace RegularFile

}  // namespace engine
