/*
 * Keeps typed settings as rows of key, kind and value in one SQLite table, reached through four
 * prepared statements. The constructor opens the file, moves a corrupt one aside and starts anew,
 * or falls back to memory, so callers can use the store in each case. Setters first look the entry
 * up through m_Find and skip the write when nothing would change. Commits go to a write-ahead log
 * that is not synced each time; m_Unsynced remembers this until a checkpoint or the destructor
 * makes them durable.
 */
#include "engine/storage/StoredSettings.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {
namespace {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// Asks the page (web/shell.html) to copy the data folder to the browser's persistent storage; it
// runs one copy at a time and one more after it when writes came meanwhile.
void SavePageFiles() {
    // Does nothing when the page does not define the function.
    EM_ASM({ if (Module.sarvoSaveFiles) Module.sarvoSaveFiles(); });
}
#endif

// Marks our databases, so that another program's database at our path is told apart. ("Sarv")
constexpr int ApplicationId = 0x53617276;

// These numbers are stored in the kind column, so renumbering them would make existing entries
// read as another type.
enum Kind : int { Integer = 0, Float = 1, String = 2 };

StoredSettings* g_Current = nullptr;

// Resets a statement and drops its bindings (which may point into the caller's string_views) when
// the call that used it ends.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~StatementScope() {
        // A SELECT that is not reset keeps its read transaction open, and a later checkpoint on
        // this connection would then fail.
        sqlite3_reset(m_Statement);
        sqlite3_clear_bindings(m_Statement);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* m_Statement;
};

// Bound with its size; the view only has to live until the statement is reset (StatementScope),
// so SQLite need not copy it. A null data() would bind SQL NULL, so empty views bind "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

bool IsCorruptCode(int code) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement returning one row and gives its first column as text. SQLITE_OK on success.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        // A NULL column gives an empty text. Open relies on this: group_concat over no columns is
        // NULL, which is how a missing settings table shows.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        *out = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0))) : std::string();
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out->clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    // Links are not followed, so a dangling link still counts as a name in use and is not renamed
    // over.
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

// The database's companions: they belong to it and move with it, or SQLite would replay a stale WAL
// into the new database.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

// Renames the file (and its companions) to "<file>.corrupt-<stamp>[-N]"; never deletes anything.
bool SetAside(const std::string& file, std::string* aside, std::string* error) {
    const std::string base = file + ".corrupt-" + Timestamp();
    *aside = base;
    // A candidate is free only if its companion names are free too. If the plain name is taken,
    // "-2" is tried next, then "-3".
    for (int n = 2;; ++n) {
        bool taken = Exists(*aside);
        for (const char* suffix : Companions) taken = taken || Exists(*aside + suffix);
        if (!taken) break;
        *aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The database moves first. If that fails, its companions stay beside it, so the old database
    // remains complete where it was.
    fs::rename(file, *aside, ec);
    for (const char* suffix : Companions)
        if (!ec && Exists(file + suffix)) fs::rename(file + suffix, *aside + suffix, ec);
    if (ec) *error = ec.message();
    return !ec;
}

constexpr const char* NotSavedText = "values are kept in memory for this run and will not be saved";

}  // namespace

StoredSettings::StoredSettings(std::string path) : m_Path(std::move(path)) {
    // Memory was asked for by name here, so nothing is logged.
    if (m_Path == InMemoryPath) {
        OpenFallback();
        return;
    }
    std::error_code ec;
    const fs::path folder = fs::path(m_Path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::ErrorFormat("Stored settings file \"{0}\" could not be opened (folder \"{1}\": {2}); {3}.", m_Path,
                         folder.string(), ec.message(), NotSavedText);
        OpenFallback();
        return;
    }

    const OpenResult first = Open(m_Path, false);
    if (first.ok) return;
    // A failure that is not corruption, such as a missing permission or a lock held too long, says
    // nothing against the data. The file stays where it is, and only this run works from memory.
    if (!first.corrupt) {
        Log::ErrorFormat("Stored settings file \"{0}\" could not be opened ({1}); {2}.", m_Path, first.reason,
                         NotSavedText);
        OpenFallback();
        return;
    }
    std::string aside, moveError;
    if (!SetAside(m_Path, &aside, &moveError)) {
        Log::ErrorFormat("Stored settings file \"{0}\" could not be read ({1}) and could not be moved to \"{2}\" ({3}); {4}.",
                         m_Path, first.reason, aside, moveError, NotSavedText);
        OpenFallback();
        return;
    }
    // The path is free now, so this creates a new, empty database.
    const OpenResult second = Open(m_Path, false);
    if (second.ok) {
        Log::ErrorFormat("Stored settings file \"{0}\" could not be read ({1}); it was moved to \"{2}\" and a new one was started.",
                         m_Path, first.reason, aside);
        return;
    }
    Log::ErrorFormat("Stored settings file \"{0}\" could not be read ({1}); it was moved to \"{2}\", but a new one could not be made ({3}); {4}.",
                     m_Path, first.reason, aside, second.reason, NotSavedText);
    OpenFallback();
}

StoredSettings::~StoredSettings() {
    // Another store may have been made current since, and its pointer must stay.
    if (g_Current == this) g_Current = nullptr;
    if (m_Db && m_Persistent) {
        std::error_code error;
        const auto logBytes = fs::file_size(m_Path + "-wal", error);
        // A large log is copied into the database and emptied; a smaller one is only synced, which
        // costs less, and SQLite reads it at the next open. A missing log sets the error and takes
        // the second branch. Both need the path or the connection, so they come before Close.
        if (!error && logBytes > static_cast<std::uintmax_t>(CloseCheckpointPages) * 4096u) Checkpoint();
        else if (m_Unsynced) SyncLog();
    }
    Close();
}

void StoredSettings::SyncLog() {
    // The file's data alone: its folder entry was synced with the log's header, when SQLite wrote
    // it first (in this launch or the one that made the file).
    const int log = ::open((m_Path + "-wal").c_str(), O_RDWR | O_CLOEXEC);
    // Syncing acts on the file rather than the descriptor, so this second descriptor also flushes
    // what SQLite wrote through its own.
    const bool synced = log >= 0 && ::fdatasync(log) == 0;
    if (log >= 0) ::close(log);
    // A checkpoint syncs too, at the cost of writing the database file.
    if (!synced) Checkpoint();
    m_Unsynced = false;
}

// Judges the file before changing it: integrity, then application id, then table layout, and only
// after that the journal mode, the table and the mark. On failure everything opened so far is
// closed, so Open can be called again on the same object.
StoredSettings::OpenResult StoredSettings::Open(const std::string& file, bool inMemory) {
    OpenResult result;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0);
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &m_Db, flags, nullptr);
    // The reason arrives as a string of its own, because Close frees the connection that owns the
    // sqlite3_errmsg text.
    auto fail = [&](int code, std::string reason) {
        result.corrupt = IsCorruptCode(code);
        result.reason = reason.empty() ? sqlite3_errstr(code) : std::move(reason);
        Close();
        return result;
    };
    // SQLite usually gives a handle even when opening fails. It holds the message and still has to
    // be closed; it is null only when memory ran out.
    if (rc != SQLITE_OK) return fail(rc, m_Db ? sqlite3_errmsg(m_Db) : "");
    sqlite3_extended_result_codes(m_Db, 1);
    // Waits up to two seconds for another connection's lock before an operation reports busy.
    sqlite3_busy_timeout(m_Db, 2000);
    // While the file is being judged, closing must not checkpoint a WAL into it: a file set aside
    // keeps its bytes.
    sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    // Opening does not read the file yet, so a file that is no database is first noticed here, as
    // SQLITE_NOTADB. The argument 1 stops the check at the first problem.
    if ((rc = QueryText(m_Db, "PRAGMA quick_check(1)", &text)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
    if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + text);
    if ((rc = QueryText(m_Db, "PRAGMA application_id", &text)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
    const bool ours = text == std::to_string(ApplicationId);
    if (!ours && text != "0") return fail(SQLITE_CORRUPT, "not a stored settings database, application id " + text);
    if ((rc = QueryText(m_Db, "SELECT count(*) FROM sqlite_master", &text)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(m_Db));
    // A new file has no tables and skips this check. Otherwise the settings table must have
    // exactly these three columns in this order.
    if (text != "0") {
        rc = QueryText(m_Db,
                       "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('settings') ORDER BY cid)",
                       &text);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
        if (text != "key,kind,value")
            return fail(SQLITE_CORRUPT, text.empty() ? std::string("unexpected schema: no settings table")
                                                     : "unexpected schema: settings columns " + text);
    }

    if (!inMemory) {
        if ((rc = QueryText(m_Db, "PRAGMA journal_mode=WAL", &text)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
        if (text != "wal")
            Log::WarningFormat("Stored settings file \"{0}\" cannot use a write-ahead log (journal mode {1}).", file, text);
    }
    // The value column has no type, so no affinity: values keep the storage class they were bound with.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
    if ((rc = sqlite3_exec(m_Db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
    // Marked after the table exists. If the run ends between the two steps, the next Open finds id
    // 0 with the right columns, accepts the file and marks it then.
    if (!ours) {
        const std::string mark = "PRAGMA application_id=" + std::to_string(ApplicationId);
        if ((rc = sqlite3_exec(m_Db, mark.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(m_Db));
    }

    struct Prepared {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {&m_Set, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&m_Find, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&m_Delete, "DELETE FROM settings WHERE key = ?1"},
        {&m_DeleteAll, "DELETE FROM settings"},
    };
    // All four statements are prepared or none stays: on a failure, Close finalizes those already
    // made. The other methods rely on this when they test a single statement for null.
    for (const Prepared& p : statements) {
        rc = sqlite3_prepare_v3(m_Db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
    }
    if (!inMemory) {
        // SQLite checkpoints by itself when a commit leaves the log at this many pages or more.
        // The destructor uses the same constant for its own decision.
        const std::string limit = "PRAGMA wal_autocheckpoint=" + std::to_string(CloseCheckpointPages);
        if ((rc = sqlite3_exec(m_Db, limit.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(m_Db));
    }
    // Closing keeps the WAL (it was synced or checkpointed just before): see the destructor.
    m_Persistent = !inMemory;
    m_Unsynced = false;
    result.ok = true;
    return result;
}

void StoredSettings::OpenFallback() {
    // m_Path keeps the original name for the log messages, while m_Persistent stays false, so
    // nothing tries to sync or checkpoint that file.
    const OpenResult result = Open(m_Path, true);
    // Only when memory itself runs out; every operation then does nothing and gets return defaults.
    if (!result.ok) Log::ErrorFormat("Stored settings could not make an in-memory store ({0}).", result.reason);
}

void StoredSettings::Close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing or closing null does nothing, so a half-opened store can be closed as well.
    for (sqlite3_stmt** statement : {&m_Set, &m_Find, &m_Delete, &m_DeleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_Db);
    m_Db = nullptr;
    m_Persistent = false;
}

// The message describes the connection's latest call, so this has to run before any other SQLite
// call, the reset in StatementScope included.
void StoredSettings::LogFailure(const char* action, std::string_view key) const {
    Log::ErrorFormat("Stored settings could not {0} \"{1}\" in \"{2}\" ({3}).", action, key, m_Path,
                     m_Db ? sqlite3_errmsg(m_Db) : "no database");
}

// Takes the result of the caller's binding, so that a failed bind skips the step and is logged in
// the same place. These statements return no rows, so SQLITE_DONE is the only success. Each step
// is a transaction of its own.
void StoredSettings::RunWrite(sqlite3_stmt* statement, std::string_view key, int bindResult) {
    int rc = bindResult;
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        LogFailure("write", key);
        return;
    }
    m_Unsynced = true;
#ifdef __EMSCRIPTEN__
    // In a web page the file lives in memory: the page copies it to the browser's storage.
    if (m_Persistent) SavePageFiles();
#endif
}

// Leaves m_Find on the row so that the caller can read the value, and the caller must therefore
// already have a StatementScope on m_Find. The storage class is tested before the value is read,
// because reading a column as another type may convert it.
bool StoredSettings::Holds(std::string_view key, int kind, int type) const {
    return Find(key) && sqlite3_column_int(m_Find, 0) == kind && sqlite3_column_type(m_Find, 1) == type;
}

bool StoredSettings::HoldsInt(std::string_view key, int value) const {
    StatementScope scope(m_Find);
    return Holds(key, Integer, SQLITE_INTEGER) && sqlite3_column_int64(m_Find, 1) == value;
}

bool StoredSettings::HoldsFloat(std::string_view key, float value) const {
    StatementScope scope(m_Find);
    // NaN is stored as NULL. Bits are compared, so 0 and -0 are told apart.
    if (std::isnan(value)) return Holds(key, Float, SQLITE_NULL);
    // Widening a float to double is exact, so an unchanged 0.1f (stored as about 0.10000000149)
    // matches bit for bit and is not written again.
    return Holds(key, Float, SQLITE_FLOAT) &&
           std::bit_cast<uint64_t>(sqlite3_column_double(m_Find, 1)) == std::bit_cast<uint64_t>(static_cast<double>(value));
}

bool StoredSettings::HoldsString(std::string_view key, std::string_view value) const {
    StatementScope scope(m_Find);
    if (!Holds(key, String, SQLITE_TEXT)) return false;
    // The text is fetched before its size, so that the size counts UTF-8 bytes. An empty view may
    // have a null data(), which memcmp must not receive, hence the test for size 0.
    const void* text = sqlite3_column_text(m_Find, 1);
    const auto size = static_cast<size_t>(sqlite3_column_bytes(m_Find, 1));
    return size == value.size() && (size == 0 || std::memcmp(text, value.data(), size) == 0);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    // m_Set is null only when not even a memory store could be made. An equal entry is left alone,
    // which spares a commit and a sync; the same number stored as a float is not equal and is
    // replaced by an integer entry.
    if (!m_Set || HoldsInt(key, value)) return;
    StatementScope scope(m_Set);
    int rc = BindText(m_Set, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_Set, 2, Integer);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(m_Set, 3, value);
    RunWrite(m_Set, key, rc);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (!m_Set || HoldsFloat(key, value)) return;
    StatementScope scope(m_Set);
    int rc = BindText(m_Set, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_Set, 2, Float);
    // SQLite stores NaN as NULL; a float entry holding NULL reads back as NaN.
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(m_Set, 3, value);
    RunWrite(m_Set, key, rc);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (!m_Set || HoldsString(key, value)) return;
    StatementScope scope(m_Set);
    int rc = BindText(m_Set, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_Set, 2, String);
    if (rc == SQLITE_OK) rc = BindText(m_Set, 3, value);
    RunWrite(m_Set, key, rc);
}

// Keys are compared byte by byte, so "Volume" and "volume" are two entries. A failed read is
// logged and then treated like a missing key, so the getters return their default. The caller's
// StatementScope must outlive its use of the row.
bool StoredSettings::Find(std::string_view key) const {
    int rc = BindText(m_Find, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_Find);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return false;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    if (!m_Find) return defaultValue;
    StatementScope scope(m_Find);
    // Kinds are not converted: an entry written by SetFloat gives the default here, even if it
    // holds 2.0.
    if (!Find(key) || sqlite3_column_int(m_Find, 0) != Integer) return defaultValue;
    return static_cast<int>(sqlite3_column_int64(m_Find, 1));
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    if (!m_Find) return defaultValue;
    StatementScope scope(m_Find);
    if (!Find(key) || sqlite3_column_int(m_Find, 0) != Float) return defaultValue;
    // Tested first, because sqlite3_column_double would turn NULL into 0.
    if (sqlite3_column_type(m_Find, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(m_Find, 1));
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!m_Find) return std::string(defaultValue);
    StatementScope scope(m_Find);
    if (!Find(key) || sqlite3_column_int(m_Find, 0) != String) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Find, 1));
    if (!text) return std::string();
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_Find, 1)));
}

bool StoredSettings::HasKey(std::string_view key) const {
    if (!m_Find) return false;
    StatementScope scope(m_Find);
    // True for an entry of any kind, so GetInt may still return its default for a key that exists.
    return Find(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (!m_Delete) return;
    StatementScope scope(m_Delete);
    // Deleting a key that does not exist also ends in SQLITE_DONE and is no error.
    RunWrite(m_Delete, key, BindText(m_Delete, 1, key));
}

void StoredSettings::DeleteAll() {
    if (!m_DeleteAll) return;
    StatementScope scope(m_DeleteAll);
    // Removes the rows but keeps the table, so the prepared statements remain usable.
    if (sqlite3_step(m_DeleteAll) != SQLITE_DONE)
        Log::ErrorFormat("Stored settings could not delete all entries in \"{0}\" ({1}).", m_Path, sqlite3_errmsg(m_Db));
    else m_Unsynced = true;
}

void StoredSettings::Checkpoint() {
    if (!m_Db || !m_Persistent) return;
    // TRUNCATE copies the whole log into the database, syncs it and cuts the log to zero bytes. It
    // needs other connections out of the way and waits for them up to the busy timeout; on failure
    // m_Unsynced keeps its value.
    const int rc = sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::ErrorFormat("Stored settings file \"{0}\" could not be checkpointed ({1}).", m_Path, sqlite3_errmsg(m_Db));
        return;
    }
    m_Unsynced = false;
#ifdef __EMSCRIPTEN__
    SavePageFiles();
#endif
}

StoredSettings& StoredSettings::Current() {
    if (g_Current) return *g_Current;
    // Made on the first call that finds no current store, then kept until the program exits.
    // Values written to it are not carried over to a store set later.
    static StoredSettings fallback(InMemoryPath);
    return fallback;
}

// The store is not owned. Its destructor clears this pointer if it is still the current one.
void StoredSettings::SetCurrent(StoredSettings* settings) { g_Current = settings; }

}  // namespace Engine
