/*
 * Takes a flock on the folder itself, so no separate lock file is needed; the object owns the open
 * descriptor, and closing it releases the lock.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() { ::close(fd_); }

std::unique_ptr<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string& error,
                                                bool& heldElsewhere) {
    heldElsewhere = false;
    // O_CLOEXEC keeps the descriptor out of programs started from here, which could otherwise hold
    // the lock after the game exits.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data folder " + folder.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may overwrite errno.
        const int err = errno;
        ::close(fd);
        heldElsewhere = err == EWOULDBLOCK;
        error = heldElsewhere ? "another copy of the game is already using the data folder " + folder.string()
                              : "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace engine
