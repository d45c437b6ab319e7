/*
 * Keeps typed values in a map in memory and carries their changes to a SQLite file. A setter marks
 * its entry dirty and queues a pointer to it; writePending() then replays the queue in one
 * transaction and clears it only after the commit. Opening goes from the folder lock through
 * load(), with one retry on a fresh file after damage, to makeCurrent(), which retires the
 * previous store first. PrefsFrameWriter links the one current store to the engine's frame loop,
 * and a store without an engine tries to attach again at its next change.
 */
#include "engine/prefs/PreferencesStore.h"

#include <sqlite3.h>
#include <charconv>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

constexpr const char* kFileName = "save.db";

// The static is created on first use and destroyed at program exit, so a store that is still open
// then is written by its destructor.
std::unique_ptr<PreferencesStore>& currentStore() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
uint64_t g_session = 0;
std::string g_recoveryNotice;

// Opening can fail so early that there is no connection to ask; the text then comes from the code
// alone.
std::string sqliteMessage(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

bool isCorruption(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Local time in a form that sorts and fits a file name.
std::string fileTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the save and its journal files aside; never overwrites an earlier copy.
std::string moveAside(const std::filesystem::path& file, std::string& error) {
    const std::string stamp = fileTimeStamp();
    std::string target = file.string() + ".corrupt-" + stamp;
    // A second copy within the same second gets "-2", the next "-3". The "-wal" name is tested
    // too, so a journal left from an earlier copy is not taken over.
    for (int n = 2; std::filesystem::exists(target) || std::filesystem::exists(target + "-wal"); ++n)
        target = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    // The main file goes first: if it cannot be renamed, the journals stay beside it and the empty
    // result tells the caller that nothing moved.
    if (ec) {
        error = "cannot move " + file.string() + " aside: " + ec.message();
        return {};
    }
    // SQLite finds a journal by the database's name plus the suffix, so the journals must take the
    // new name as well. The -wal file can hold commits that are not yet in the main file.
    for (const char* journal : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + journal;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, target + journal, ec);
    }
    return target;
}

// "ok" for a sound file, else SQLite's findings (or its error when the check cannot run).
std::string integrityVerdict(sqlite3* db, int& rc) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    // Only the first row is read: it is "ok" or the first finding. rc goes back to SQLITE_OK so
    // that the caller can tell a check that could not run from one that found damage.
    if (rc == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    return verdict;
}

// True when the database has any table at all: a new, empty file has none.
bool holdsTables(sqlite3* db) {
    sqlite3_stmt* count = nullptr;
    bool any = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &count, nullptr) == SQLITE_OK)
        any = sqlite3_step(count) == SQLITE_ROW;
    sqlite3_finalize(count);
    return any;
}

std::string columnText(sqlite3_stmt* st, int column) {
    // The text is fetched before its size, because fetching may convert the value and change its
    // byte count. A NULL gives an empty string, and the explicit length keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string(text ? text : "", size_t(sqlite3_column_bytes(st, column)));
}

// JSON has no literal for NaN or the infinities, so they become quoted strings. Other values get
// the shortest text that reads back as the same float: 0.1f gives 0.1, not the longer digits of
// its double value.
std::string floatText(float value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Quotes and escapes the text. Bytes that are not valid UTF-8 are replaced, where the default
// handler would throw.
std::string jsonText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The SQLite connection and its prepared statements.
struct PreferencesStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    // The statements must go before the connection: sqlite3_close refuses to close while one is
    // still open. Finalizing a null statement does nothing, so a half-built object can be
    // destroyed too.
    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Ties the current store to an engine: writes the frame's changes at the end of every frame, and
// once more when the engine ends. Lives as an engine service, so it goes with its engine.
class PrefsFrameWriter {
public:
    explicit PrefsFrameWriter(Engine& engine) : engine_(engine) {}
    ~PrefsFrameWriter() {
        detach();
        // The store can outlive the engine. Clearing its pointer keeps it from calling a destroyed
        // writer and lets a later change attach it to a new engine.
        if (auto& store = currentStore(); store && store->writer_ == this) {
            store->save();
            store->writer_ = nullptr;
        }
    }
    void attach() {
        // A hook already in place is kept, so attaching twice does not write twice a frame. The
        // hook looks up the current store when it runs, so it holds no pointer to a store that has
        // been replaced.
        if (!hook_.value)
            hook_ = engine_.loop().addHook(FramePhase::EndFrame, [] {
                if (auto& store = currentStore()) store->save();
            });
    }
    void detach() {
        if (hook_.value) engine_.loop().removeHook(hook_);
        hook_ = {};
    }

private:
    Engine& engine_;
    HookId hook_;
};

PreferencesStore::PreferencesStore() = default;

// The final write reports to stderr instead of the log. After close() has saved, it finds nothing
// pending; if that save failed, this is one more try.
PreferencesStore::~PreferencesStore() {
    detachFromEngine();
    writePending(true);
}

// The old store is written and released before the new one takes its place, so two stores are not
// current at once.
void PreferencesStore::makeCurrent(std::unique_ptr<PreferencesStore> store) {
    close();
    currentStore() = std::move(store);
    ++g_session;
    currentStore()->attachToEngine();
}

// Expects the columns key, type, value in that order. Loaded entries are not dirty, so reading a
// save queues no writes.
void PreferencesStore::loadRow(sqlite3_stmt* row) {
    Entry entry;
    switch (sqlite3_column_int(row, 1)) {
        case int(Type::Int): entry.type = Type::Int, entry.i = int32_t(sqlite3_column_int64(row, 2)); break;
        case int(Type::Float): entry.type = Type::Float, entry.f = float(sqlite3_column_double(row, 2)); break;
        case int(Type::String): entry.type = Type::String, entry.s = columnText(row, 2); break;
        default: return;  // a type this version does not know: left untouched in the file
    }
    values_.emplace(columnText(row, 0), std::move(entry));
}

std::unique_ptr<PreferencesStore> PreferencesStore::load(const std::filesystem::path& file, std::string& error,
                                                         bool& corrupt) {
    corrupt = false;
    // Checked before SQLite opens the path. A missing file passes, and the open below creates it.
    if (const std::string why = RegularFile::NotRegular(file); !why.empty()) {
        error = "it " + why;  // not damage: it is left where it is
        return nullptr;
    }
    // Owns the connection from here on, so an early return also closes it. The caller can then
    // rename the file aside with no connection left on it.
    auto database = std::make_unique<Database>();
    // Only damage codes set `corrupt`, which lets open() move the file. A busy file or a denied
    // access leaves it false, and the save stays in place.
    auto fail = [&](int code, const std::string& what) {
        corrupt = isCorruption(code);
        error = what;
        return nullptr;
    };
    int rc = sqlite3_open_v2(file.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqliteMessage(database->db, rc));
    sqlite3_extended_result_codes(database->db, 1);
    // Waits up to two seconds for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(database->db, 2000);

    const std::string verdict = integrityVerdict(database->db, rc);
    if (rc != SQLITE_OK) return fail(rc, sqliteMessage(database->db, rc));
    if (verdict != "ok") {
        corrupt = true;
        error = "it failed the integrity check: " + verdict;
        return nullptr;
    }

    // Read before anything is written, so that a file that is not our save stays exactly as it was.
    auto store = std::unique_ptr<PreferencesStore>(new PreferencesStore());
    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(database->db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = sqliteMessage(database->db, rc);
        // rfind with position 0 tests the start of the message only. A missing table goes on to
        // the next check, while a missing column means that prefs has another layout.
        if (why.rfind("no such table", 0) != 0) {
            // A table of another layout is not a save of ours.
            corrupt = true;
            error = why;
            return nullptr;
        }
        if (holdsTables(database->db)) {
            // Another program's database: it is kept as it is, never given our table.
            corrupt = true;
            error = "it is a database of another kind (it has no \"prefs\" table)";
            return nullptr;
        }
    }
    while (rows && (rc = sqlite3_step(rows)) == SQLITE_ROW) store->loadRow(rows);
    sqlite3_finalize(rows);
    // `rows` is null for a new, empty file, where rc still holds the missing-table error; testing
    // `rows` first keeps that from counting as a failure.
    if (rows && rc != SQLITE_DONE) return fail(rc, sqliteMessage(database->db, rc));

    // WAL makes each frame's commit cheap and atomic; NORMAL keeps every commit through a killed process.
    database->exec("PRAGMA journal_mode=WAL");
    database->exec("PRAGMA synchronous=NORMAL");
    // The table must exist before the two statements below are prepared, since preparing looks it
    // up.
    rc = database->exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc, sqliteMessage(database->db, rc));
    if (sqlite3_prepare_v2(database->db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &database->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database->db, "DELETE FROM prefs WHERE key = ?1", -1, &database->remove, nullptr) !=
            SQLITE_OK)
        return fail(sqlite3_errcode(database->db), sqliteMessage(database->db, sqlite3_errcode(database->db)));
    // Given over only after each checked step has succeeded; from here persistent() is true and
    // writes reach the file.
    store->db_ = std::move(database);
    store->file_ = file;
    return store;
}

PrefsOpenResult PreferencesStore::open(const std::filesystem::path& folder) {
    // Opening an in-memory store also closes and writes the previous one. The message is returned
    // as well as logged, so the caller can show it.
    auto fallBackToMemory = [](std::string message) {
        Debug::logError(message + "; progress will not be saved this run");
        openInMemory();
        return PrefsOpenResult{PrefsOpenStatus::Failed, std::move(message)};
    };
    if (std::string error = DataFolder::ensureExists(folder); !error.empty()) return fallBackToMemory(error);

    // Our own earlier store on this folder holds its lock: let it go before taking the lock again.
    std::error_code ec;
    // equivalent() compares the folders themselves, so another spelling of the same path or a link
    // to it also matches. An error counts as different.
    if (auto& previous = currentStore();
        previous && previous->persistent() && std::filesystem::equivalent(previous->folder_, folder, ec))
        close();
    std::string error;
    bool heldElsewhere = false;
    auto lock = FolderLock::acquire(folder, error, heldElsewhere);
    if (!lock) {
        // With the folder held elsewhere the function returns before makeCurrent(), so no
        // in-memory store replaces what is current.
        if (!heldElsewhere) return fallBackToMemory(error);
        Debug::logError(error);
        return {PrefsOpenStatus::InUse, error};
    }

    const std::filesystem::path file = folder / kFileName;
    bool corrupt = false;
    auto store = load(file, error, corrupt);
    PrefsOpenResult result;
    // Only damage leads to a move and a second load, which creates a new file because the old name
    // is now free. There is no third try: a second failure falls back to memory.
    if (!store && corrupt) {
        std::string moveError;
        const std::string movedTo = moveAside(file, moveError);
        if (movedTo.empty())
            return fallBackToMemory("the save " + file.string() + " cannot be read (" + error + ") and " + moveError);
        result.status = PrefsOpenStatus::Recovered;
        result.message = "The save " + file.string() + " could not be read (" + error + "); it was kept as " + movedTo +
                         " and play continues from a fresh save";
        Debug::logError(result.message);
        g_recoveryNotice = result.message;
        store = load(file, error, corrupt);
    }
    if (!store) return fallBackToMemory("cannot open the save " + file.string() + ": " + error);
    // The lock moves into the store and is held for the store's lifetime. On the failure paths
    // above it is released when this function returns.
    store->lock_ = std::move(lock);
    store->folder_ = folder;
    makeCurrent(std::move(store));
    return result;
}

void PreferencesStore::openInMemory() { makeCurrent(std::unique_ptr<PreferencesStore>(new PreferencesStore())); }

void PreferencesStore::close() {
    auto& store = currentStore();
    if (!store) return;
    // Detaching first takes the frame hook away before the store it serves goes.
    store->detachFromEngine();
    store->save();
    store.reset();
}

bool PreferencesStore::isOpen() { return currentStore() != nullptr; }

PreferencesStore& PreferencesStore::current() {
    if (auto& store = currentStore()) return *store;
    Debug::logWarning("No save is open: progress is kept in memory only");
    openInMemory();
    return *currentStore();
}

uint64_t PreferencesStore::session() { return g_session; }
const std::string& PreferencesStore::recoveryNotice() { return g_recoveryNotice; }
void PreferencesStore::clearRecoveryNotice() { g_recoveryNotice.clear(); }

void PreferencesStore::attachToEngine() {
    // Without an engine the store stays unattached and change() tries again, so a store may be
    // opened before the engine exists.
    if (writer_ || !Engine::exists()) return;
    writer_ = &Engine::current().service<PrefsFrameWriter>();
    writer_->attach();
}

void PreferencesStore::detachFromEngine() {
    if (writer_) writer_->detach();
    writer_ = nullptr;
}

const PreferencesStore::Entry* PreferencesStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// None covers both a key that was never stored and a deleted one whose removal is not yet written.
PreferencesStore::Type PreferencesStore::typeOf(std::string_view key) const {
    const Entry* e = find(key);
    return e ? e->type : Type::None;
}

int32_t PreferencesStore::getInt(std::string_view key, int32_t fallback) const {
    const Entry* e = find(key);
    return e && e->type == Type::Int ? e->i : fallback;
}

float PreferencesStore::getFloat(std::string_view key, float fallback) const {
    const Entry* e = find(key);
    return e && e->type == Type::Float ? e->f : fallback;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const {
    const Entry* e = find(key);
    return e && e->type == Type::String ? e->s : std::string(fallback);
}

// Every single-key change passes through here. It returns the entry with its new type set, and the
// caller fills in the matching value.
PreferencesStore::Entry& PreferencesStore::change(std::string_view key, Type type) {
    if (!writer_) attachToEngine();
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    // The flag keeps an entry in the queue once, however often it changes: three setInt calls on
    // one key in a frame give one row written, with the last value.
    if (!e.dirty) {
        e.dirty = true;
        // A pointer to a map element stays valid when the map grows, so queued pointers survive
        // later insertions; only erasing that element ends them.
        dirty_.push_back(&*it);
    }
    e.type = type;
    return e;
}

void PreferencesStore::setInt(std::string_view key, int32_t value) { change(key, Type::Int).i = value; }
void PreferencesStore::setFloat(std::string_view key, float value) { change(key, Type::Float).f = value; }
void PreferencesStore::setString(std::string_view key, std::string_view value) {
    change(key, Type::String).s.assign(value);
}

void PreferencesStore::deleteKey(std::string_view key) {
    // Skipping absent keys avoids queuing a removal for something that was never there.
    if (!hasKey(key)) return;
    // The entry stays in the map as type None, because writePending() still needs its key to
    // delete the row.
    Entry& e = change(key, Type::None);
    e.s.clear();
}

void PreferencesStore::deleteAll() {
    if (!writer_) attachToEngine();
    values_.clear();
    // The queue points into the map, so both must be emptied together. Changes queued before the
    // wipe are dropped, as the wipe would remove them anyway.
    dirty_.clear();
    wipe_ = true;
}

bool PreferencesStore::save() { return writePending(false); }

bool PreferencesStore::writePending(bool atExit) {
    if (dirty_.empty() && !wipe_) return true;
    if (db_) {
        Database& d = *db_;
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the rows.
        int rc = d.exec("BEGIN IMMEDIATE");
        // The wipe comes before the queued rows: deleteAll() followed by setInt("a", 1) leaves
        // exactly "a" in the table.
        if (rc == SQLITE_OK && wipe_) rc = d.exec("DELETE FROM prefs");
        for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
            const std::string& key = (*it)->first;
            const Entry& e = (*it)->second;
            sqlite3_stmt* st = e.type == Type::None ? d.remove : d.upsert;
            // SQLITE_STATIC means that SQLite does not copy the text. The map entry must stay
            // unchanged until the bindings are cleared below.
            sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (e.type != Type::None) {
                sqlite3_bind_int(st, 2, int(e.type));
                if (e.type == Type::Int) sqlite3_bind_int(st, 3, e.i);
                else if (e.type == Type::Float) sqlite3_bind_double(st, 3, double(e.f));
                else sqlite3_bind_text(st, 3, e.s.data(), int(e.s.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(d.db);
            // A statement must be reset before it can be bound again for the next entry; clearing
            // then drops the pointers into this one.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (rc == SQLITE_OK) rc = d.exec("COMMIT");
        if (rc != SQLITE_OK) {
            // The error text is taken before the rollback, which would replace it with its own
            // result.
            const std::string message = "cannot write the save " + file_.string() + ": " + sqlite3_errmsg(d.db) +
                                        " (the changes are kept and written again)";
            d.exec("ROLLBACK");
            if (atExit) std::fprintf(stderr, "error: %s\n", message.c_str());
            else if (!failing_) Debug::logError(message);
            // Mutes the log for further failures until a write succeeds; without it, a full disk
            // would log an error each frame. The queue and the wipe flag are left as they are for
            // the next try.
            failing_ = true;
            return false;
        }
        if (failing_ && !atExit) Debug::log("The save " + file_.string() + " is written again");
        failing_ = false;
    }
    // Reached after a commit, and directly by an in-memory store, which has nothing to write but
    // must also clear its flags and drop deleted entries.
    for (auto* item : dirty_) {
        item->second.dirty = false;
        if (item->second.type == Type::None) {
            // The key is copied because erasing destroys the string that it would otherwise refer
            // to.
            const std::string key = item->first;
            values_.erase(key);
        }
    }
    dirty_.clear();
    wipe_ = false;
    return true;
}

int PreferencesStore::printSave(const std::filesystem::path& folder, std::FILE* out, std::FILE* err) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    // Having no save yet is not an error: the output is still valid JSON and the status is 0. The
    // note goes to `err`, so it does not mix with the output.
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(err, "bikestunt: no save in %s yet\n", folder.c_str());
        std::fprintf(out, "{}\n");
        return 0;
    }
    if (const std::string why = RegularFile::NotRegular(file); !why.empty()) {
        std::fprintf(err, "bikestunt: cannot read the save %s: it %s\n", file.c_str(), why.c_str());
        return 1;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    // Opened without the create flag, so asking for a save cannot make one.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &rows, nullptr);
    }
    std::string text = "{";
    bool first = true;
    // rc drives the loop: a row sets it to SQLITE_ROW and the end of the body puts it back to
    // SQLITE_OK, while SQLITE_DONE or an error ends it.
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const std::string key = columnText(rows, 0);
        std::string entry;
        switch (sqlite3_column_int(rows, 1)) {
            case int(Type::Int):
                entry = "\"type\": \"int\", \"value\": " + std::to_string(sqlite3_column_int(rows, 2));
                break;
            case int(Type::Float):
                entry = "\"type\": \"float\", \"value\": " + floatText(float(sqlite3_column_double(rows, 2)));
                break;
            case int(Type::String): entry = "\"type\": \"string\", \"value\": " + jsonText(columnText(rows, 2)); break;
            // A row of an unknown type is listed without its value, so the key is still visible.
            default: entry = "\"type\": \"unknown\""; break;
        }
        text += (first ? "\n  " : ",\n  ") + jsonText(key) + ": {" + entry + "}";
        first = false;
        rc = SQLITE_OK;
    }
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_OK;
    // Printed before the connection closes, because the message is read from it.
    if (!ok) std::fprintf(err, "bikestunt: cannot read the save %s: %s\n", file.c_str(), sqliteMessage(db, rc).c_str());
    sqlite3_finalize(rows);
    sqlite3_close(db);
    if (!ok) return 1;
    // Printed only after the last row was read, so a failure midway leaves no partial JSON. With
    // no rows this gives "{}"; otherwise the closing brace gets its own line.
    std::fprintf(out, "%s%s}\n", text.c_str(), first ? "" : "\n");
    return 0;
}

}  // namespace engine
