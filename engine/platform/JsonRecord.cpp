/*
 * Keeps a flat list of named values and moves it to and from JSON text and files. Text is written
 * by hand in list order, but parsing goes through nlohmann::json, whose objects iterate sorted by
 * name, so a loaded record lists its members in that order. Loading is a capped read followed by a
 * parse; saving writes a temporary file, flushes it and renames it over the target.
 */
#include "engine/platform/JsonRecord.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

// The library does the escaping, and invalid UTF-8 is replaced because dump would otherwise throw
// on it.
std::string jsonQuoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An infinity or NaN becomes null, which parse puts among the skipped names, so such a member does
// not survive a round trip.
std::string numberText(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no infinities
    char buf[32];
    // Gives the shortest text that reads back as the same double. 2.0 comes out as "2", which
    // parse stores as an integer; getNumber still returns it as 2.0, but getInt now finds it too.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may accept only part of the text, so each pass resumes at `done`. EINTR means
        // nothing was written yet, and the same piece is tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

void JsonRecord::set(std::string_view name, Value value) {
    // Replacing a member leaves it at its old place, so names stay unique and the written order
    // stays stable.
    for (auto& [n, v] : members_)
        if (n == name) {
            v = std::move(value);
            return;
        }
    members_.emplace_back(std::string(name), std::move(value));
}

const JsonRecord::Value* JsonRecord::find(std::string_view name) const {
    for (const auto& [n, v] : members_)
        if (n == name) return &v;
    return nullptr;
}

// Strict about the kind: a member held as a double gives the fallback, even when its value is
// whole.
int64_t JsonRecord::getInt(std::string_view name, int64_t fallback) const {
    const Value* v = find(name);
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : fallback;
}

double JsonRecord::getNumber(std::string_view name, double fallback) const {
    const Value* v = find(name);
    if (!v) return fallback;
    if (auto* d = std::get_if<double>(v)) return *d;
    // Integers beyond 2^53 may lose their last digits here.
    if (auto* i = std::get_if<int64_t>(v)) return double(*i);
    return fallback;
}

std::string JsonRecord::getString(std::string_view name, std::string fallback) const {
    const Value* v = find(name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

std::optional<bool> JsonRecord::getBool(std::string_view name) const {
    const Value* v = find(name);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return std::nullopt;
}

std::string JsonRecord::toText() const {
    std::string out = "{";
    for (const auto& [name, value] : members_) {
        // Before the first member `out` holds just the brace, so a longer text means a comma is
        // due.
        if (out.size() > 1) out += ',';
        out += jsonQuoted(name);
        out += ':';
        if (auto* i = std::get_if<int64_t>(&value)) out += std::to_string(*i);
        else if (auto* d = std::get_if<double>(&value)) out += numberText(*d);
        else if (auto* s = std::get_if<std::string>(&value)) out += jsonQuoted(*s);
        else out += std::get<bool>(value) ? "true" : "false";
    }
    return out + "}";
}

std::optional<JsonRecord> JsonRecord::parse(std::string_view text, std::string* error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double
        setError(error, std::string("not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        setError(error, "not a JSON object");
        return std::nullopt;
    }
    JsonRecord record;
    for (const auto& [name, value] : doc.items()) {
        // The library also calls unsigned numbers integers, hence the exclusion. -5 is taken here,
        // 5 by the next branch, and 9223372036854775808, one past INT64_MAX, falls through to a
        // double.
        if (value.is_number_integer() && !value.is_number_unsigned()) record.setInt(name, value.get<int64_t>());
        else if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(INT64_MAX))
            record.setInt(name, int64_t(value.get<uint64_t>()));
        else if (value.is_number()) record.setNumber(name, value.get<double>());
        else if (value.is_string()) record.setString(name, value.get<std::string>());
        else if (value.is_boolean()) record.setBool(name, value.get<bool>());
        else record.skipped_.push_back(name);
    }
    return record;
}

std::optional<JsonRecord> JsonRecord::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    const auto text = RegularFile::Read(file, RegularFile::kRecordCap, why);
    if (!text) {
        setError(error, file.string() + ": " + why);
        return std::nullopt;
    }
    // Parsing reports into the local `why`, so that the file's name can be put in front of the
    // reason.
    auto record = parse(*text, &why);
    if (!record) setError(error, file.string() + ": " + why);
    return record;
}

bool JsonRecord::save(const std::filesystem::path& file, std::string* error) const {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one filesystem.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    // The flush must come before the rename; otherwise a power cut could leave the final name on a
    // file whose contents never reached the disk.
    const bool written = writeAll(fd, toText()) && ::fsync(fd) == 0;
    // Kept for a failed write or flush, since close() may change errno. A failed rename is
    // reported from errno itself.
    const int writeErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        setError(error, "cannot write " + file.string() + ": " + std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
