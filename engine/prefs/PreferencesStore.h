#pragma once
// The preferences store: typed values (32-bit int, 32-bit float, text) under exact, case-sensitive
// keys, kept in memory so that reads cost nothing. The values changed during a frame are written to
// "save.db" in the data folder (SQLite, WAL journal) in one transaction at the end of the frame, on
// save and when the store closes: a crash or a kill loses at most the frame in progress and never
// damages the file. One store is current at a time; the game reaches it through `Prefs`.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace engine {

class Engine;
class FolderLock;

enum class PrefsOpenStatus {
    Opened,     // the save was read (or created)
    Recovered,  // the save was unreadable: moved aside, play goes on from a fresh save
    InUse,      // another running copy holds the data folder: nothing was opened
    Failed,     // the folder or file cannot be used: values are kept in memory only this run
};

struct PrefsOpenResult {
    PrefsOpenStatus status = PrefsOpenStatus::Opened;
    std::string message;  // what happened, naming the file; empty when plainly opened
    bool saving() const { return status == PrefsOpenStatus::Opened || status == PrefsOpenStatus::Recovered; }
};

class PreferencesStore {
public:
    enum class Type : uint8_t { None, Int, Float, String };

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Opens "save.db" in `folder` (created when missing) as the current store, closing the previous
    // one. On InUse the previous store stays current; on Failed an in-memory store becomes current.
    static PrefsOpenResult open(const std::filesystem::path& folder);
    // A current store that never touches the disk.
    static void openInMemory();
    // Writes the pending changes and closes the current store.
    static void close();
    static bool isOpen();
    // The current store; when none is open, an in-memory one is opened (with a warning).
    static PreferencesStore& current();
    // Counts the stores opened in this run, so per-run set-up can tell a new session.
    static uint64_t session();
    // The message of the last recovery (a corrupt save moved aside) for the interface to show.
    static const std::string& recoveryNotice();
    static void clearRecoveryNotice();

    // Prints every stored key of the save in `folder` with its type and value as JSON (sorted by
    // key) and returns the process exit status. Reads only; never takes the folder's lock.
    static int printSave(const std::filesystem::path& folder, std::FILE* out, std::FILE* err);

    // A key stored with another type reads as the fallback.
    int32_t getInt(std::string_view key, int32_t fallback) const;
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;
    Type typeOf(std::string_view key) const;
    bool hasKey(std::string_view key) const { return typeOf(key) != Type::None; }

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the pending changes in one transaction. On failure the changes stay pending (they are
    // tried again at the next frame) and the problem is logged once.
    bool save();
    size_t pendingChanges() const { return dirty_.size() + (wipe_ ? 1 : 0); }
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct Entry {
        Type type = Type::None;  // None: deleted, to be removed from the file at the next write
        bool dirty = false;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    struct Database;
    friend class PrefsFrameWriter;

    PreferencesStore();
    static void makeCurrent(std::unique_ptr<PreferencesStore> store);
    const Entry* find(std::string_view key) const;
    Entry& change(std::string_view key, Type type);
    void attachToEngine();
    void detachFromEngine();
    bool writePending(bool atExit);
    void loadRow(sqlite3_stmt* row);
    static std::unique_ptr<PreferencesStore> load(const std::filesystem::path& file, std::string& error, bool& corrupt);

    Values values_;
    std::vector<Values::value_type*> dirty_;
    bool wipe_ = false;
    bool failing_ = false;
    std::unique_ptr<Database> db_;
    std::unique_ptr<FolderLock> lock_;
    std::filesystem::path file_;
    std::filesystem::path folder_;
    class PrefsFrameWriter* writer_ = nullptr;
};

}  // namespace engine
