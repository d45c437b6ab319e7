#pragma once
// An exclusive lock on a folder, held for the life of the object, so that two running copies of
// the game never write the same save. The kernel drops it when the process ends, even when killed.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Null when the folder cannot be opened or another process holds the lock; `error` says which.
    static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& folder, std::string& error,
                                               bool& heldElsewhere);

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
