// Two round trips of the JSON record, each checked member by member (abort on any difference):
// - the input read as a record, written and read again, must give the same record;
// - a record built from the input's bytes (names and values of every kind), written and read
//   again, must give back every value that JSON can hold. Non-finite numbers are written as null
//   and must not come back; names and texts that are not UTF-8 are written with U+FFFD in place of
//   the bad bytes (JSON text is UTF-8), so their members are left out of the comparison, and so
//   are names holding U+FFFD, which such a member may have taken.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/platform/JsonRecord.h"

namespace {

using engine::JsonRecord;

[[noreturn]] void mismatch(const std::string& what, const std::string& written) {
    std::fprintf(stderr, "json_record: %s\nwritten: %s\n", what.c_str(), written.c_str());
    std::abort();
}

bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned lead = byte(i);
        size_t length = 1;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
        else if (lead >= 0x80) return false;
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool writtenAsIs(const std::string& name, const JsonRecord::Value& value) {
    const auto* s = std::get_if<std::string>(&value);
    return validUtf8(name) && (!s || validUtf8(*s));
}

// The member as read back equals the one written: same kind and value, except that a number
// written without a fraction may come back as an integer of the same value.
bool sameValue(const JsonRecord& back, const std::string& name, const JsonRecord::Value& value) {
    if (!back.has(name)) return false;
    if (auto* i = std::get_if<int64_t>(&value)) return back.getInt(name, ~*i) == *i;
    if (auto* d = std::get_if<double>(&value)) return back.getNumber(name, std::nan("")) == *d;
    if (auto* s = std::get_if<std::string>(&value)) return back.getString(name, *s + "?") == *s;
    return back.getBool(name) == std::get<bool>(value);
}

void checkRoundTrip(const JsonRecord& record) {
    const std::string written = record.toText();
    std::string error;
    const auto back = JsonRecord::parse(written, &error);
    if (!back) mismatch("the written record does not read back: " + error, written);
    bool allAsIs = true;
    for (const auto& [name, value] : record.members()) allAsIs = allAsIs && writtenAsIs(name, value);
    size_t expected = 0;
    for (const auto& [name, value] : record.members()) {
        if (!writtenAsIs(name, value) || (!allAsIs && name.find("\xEF\xBF\xBD") != std::string::npos)) continue;
        if (auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) {
            if (back->has(name)) mismatch("a non-finite number read back as a value: " + name, written);
            continue;
        }
        ++expected;
        if (!sameValue(*back, name, value)) mismatch("member " + name + " reads back differently", written);
    }
    if (allAsIs && back->members().size() != expected) mismatch("the read record has other members", written);
}

void buildFromBytes(FuzzedDataProvider& in, JsonRecord& record) {
    while (in.remaining_bytes() > 0) {
        std::string name = in.ConsumeRandomLengthString(24);
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: record.setInt(name, in.ConsumeIntegral<int64_t>()); break;
            case 1: record.setNumber(name, in.ConsumeFloatingPoint<double>()); break;
            case 2: record.setString(name, in.ConsumeRandomLengthString(64)); break;
            default: record.setBool(name, in.ConsumeBool()); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto read = JsonRecord::parse(text)) checkRoundTrip(*read);
    FuzzedDataProvider in(data, size);
    JsonRecord built;
    buildFromBytes(in, built);
    checkRoundTrip(built);
    return 0;
}
