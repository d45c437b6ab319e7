/*
 * Reads a whole file into memory, provided it is a regular file no larger than the caller's cap.
 * Read opens the file first and checks the open descriptor, whereas NotRegular asks by path
 * without opening anything. Problems are worded as phrases that follow a file name.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

// Uses a larger unit only when it divides exactly: 2097152 gives "2 MiB", 1572864 gives "1536 KiB"
// and 1500 gives "1500 bytes".
std::string RegularFile::ShowSize(size_t bytes) {
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string RegularFile::NotRegular(const std::filesystem::path& file) {
    struct stat info {};
    // A path that cannot be examined, such as a missing one, also gives "", so an empty result
    // does not prove that the file exists. Links are followed.
    if (::stat(file.c_str(), &info) != 0) return "";
    return S_ISREG(info.st_mode) ? "" : kindOf(info.st_mode);
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& file, size_t cap, std::string& problem) {
    // Opening without blocking, then checking what was opened, leaves no moment in which a pipe
    // put in the file's place could hold the program up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ENOENT ? std::string("cannot be opened")
                                  : "cannot be opened: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    // Zeroed so that a failed fstat leaves a mode of 0, which kindOf words as "is not a regular
    // file".
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = kindOf(info.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    const std::string tooLarge = "is larger than " + ShowSize(cap);
    // Refuses a file already too large before reading any of it; a size equal to the cap is
    // accepted.
    if (size_t(info.st_size) > cap) {
        problem = tooLarge;
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        // Checked after each piece, so the text passes the cap by at most one buffer before the
        // read stops.
        if (text.size() > cap) {  // it grew while being read
            problem = tooLarge;
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

}  // namespace engine
