#pragma once
// 16-bit PCM WAV files: writing clips for listening, reading them back.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

namespace WavFile {

// False (with a log line) when the file cannot be written.
bool write(const std::string& path, const AudioClip& clip);
// nullptr (with a log line naming the file and the problem) for a missing or malformed file.
std::shared_ptr<AudioClip> read(const std::string& path, const std::string& name);

}  // namespace WavFile

}  // namespace engine
