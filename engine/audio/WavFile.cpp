/*
 * Converts clips to and from WAV bytes, holding the whole file in one memory buffer. Writing lays
 * down a 44-byte header and then the samples. Reading walks the chunks, remembers what the format
 * chunk said and builds the clip at the first data chunk. The helpers handle integers byte by
 * byte, low byte first, so the result does not depend on the machine's byte order.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

void put16(std::vector<char>& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

void put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// The top byte is widened to unsigned first, because 128 or more shifted left by 24 does not fit a
// signed int.
uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

bool WavFile::write(const std::string& path, const AudioClip& clip) {
    const std::vector<int16_t>& pcm = clip.pcm16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    const uint16_t channels = uint16_t(clip.channels());
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, so the header counts for 44 - 8 = 36
    // bytes.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, uint32_t(clip.sampleRate()));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, and the next field, bytes
    // per frame, is 4.
    put32(out, uint32_t(clip.sampleRate()) * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (int16_t s : pcm) put16(out, uint16_t(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), std::streamsize(out.size()))) {
        Debug::logError("Could not write the sound file " + path);
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> WavFile::read(const std::string& path, const std::string& name) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Debug::logWarning("Sound file " + path + " is missing");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* problem) {
        Debug::logWarning("Sound file " + path + ": " + problem);
        return std::shared_ptr<AudioClip>();
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return fail("not a WAV file");
    uint16_t channels = 0, bits = 0, format = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = get32(&bytes[at + 4]);
        const size_t body = at + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap,
        // whatever size the file claims.
        if (size > bytes.size() - body) return fail("a chunk runs past the end of the file");
        if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
            format = get16(&bytes[body]);
            channels = get16(&bytes[body + 2]);
            rate = get32(&bytes[body + 4]);
            bits = get16(&bytes[body + 14]);
        } else if (!std::memcmp(&bytes[at], "data", 4)) {
            // These variables start at zero, so a data chunk that comes before any format chunk is
            // refused here too.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate == 0 || rate > 384000)
                return fail("only 16-bit PCM, mono or stereo, is supported");
            std::vector<float> samples(size / 2);
            // The int16_t cast brings back the sign: bytes FF FF read as 65535 and become -1
            // before scaling.
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(int16_t(get16(&bytes[body + 2 * i]))) / 32767.0f;
            return AudioClip::create(name, channels, int(rate), std::move(samples));
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    return fail("no sound data");
}

}  // namespace engine
