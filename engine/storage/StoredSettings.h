#pragma once
// Stored settings: the persistent key-value store of integers, floats and strings that game code
// reads and writes by key (resource GUIDs in practice). One SQLite database file, WAL journal.
//
// Contract:
// - Every entry has a kind (integer, float, string) and a value. Setting a key replaces both. A get
//   of another kind than the entry's returns the default, as a typed preference store does.
// - Every Set is committed when it returns (WAL, synchronous=NORMAL: survives the process being
//   killed; a power cut may lose the commits since the last sync). The caller never flushes. A Set
//   of the kind and value already stored writes nothing: that entry was committed before.
// - Closing makes every commit durable with one sync of the WAL (none when the store wrote nothing)
//   and leaves the WAL in place, so the next launch appends to it without syncing a fresh log
//   header and folder; a WAL longer than CloseCheckpointPages is checkpointed instead. A launch
//   that writes thus costs one disk sync, where a checkpoint at every close costs four.
// - Failures never throw: a failed write or read logs an error naming the key and the file, and a get
//   then returns its default.
// - A file that is not a usable settings database (not a database, corrupt, another schema) is set
//   aside as "<path>.corrupt-<YYYYMMDD-HHMMSS>[-N]" (never deleted) and a new one is started. When
//   no file can be made (folder not writable, file locked by another process ...), the store keeps its
//   values in memory for this run; IsPersistent() then is false.
// - Not thread-safe: one store is used from one thread at a time (the game's main thread).
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The file name of the store under the data directory (see SafeFile.h, DefaultDataDirectory).
inline constexpr const char* SettingsFileName = "settings.db";

class StoredSettings {
public:
    // Pass this as the path for a store that lives in memory only (tools and tests); no error is logged.
    static constexpr const char* InMemoryPath = ":memory:";

    // Opens (or creates) the database file; the folder is created if missing. See the contract above
    // for files that cannot be used.
    explicit StoredSettings(std::string path);
    // WAL pages beyond which closing checkpoints (SQLite's own automatic checkpoint uses the same
    // bound): it keeps the log a next launch reads at open short.
    static constexpr int CloseCheckpointPages = 128;

    // Makes the commits durable (see the contract) and closes. If this store is Current(),
    // Current() goes back to the built-in in-memory store.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // The path as given, also for the in-memory fallback.
    const std::string& Path() const { return m_Path; }
    // False for the in-memory fallback (and for InMemoryPath): values then do not outlive the store.
    bool IsPersistent() const { return m_Persistent; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);  // any bytes, embedded NULs included

    // The default when the key is absent or holds another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;  // of any kind; an empty string entry counts
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Moves the WAL's contents into the database file and truncates the WAL. Call on quit and when
    // the app goes to the background; commits are durable without it.
    void Checkpoint();

    // The process-wide store used by game code. The app sets it at start-up, test fixtures set their
    // own. Until one is set (and after it is cleared), Current() is a built-in in-memory store, so it
    // is never null. The store set is not owned; pass nullptr to clear.
    static StoredSettings& Current();
    static void SetCurrent(StoredSettings* settings);

private:
    struct OpenResult {
        bool ok = false;
        bool corrupt = false;  // the file is not a usable settings database: set it aside
        std::string reason;
    };

    OpenResult Open(const std::string& file, bool inMemory);
    void OpenFallback();
    void Close();
    // Syncs the WAL to disk, which makes every commit in it durable.
    void SyncLog();
    // Runs m_Find for the key; true when an entry exists (of any kind) and m_Find sits on its row.
    bool Find(std::string_view key) const;
    // Find, then whether the row is of `kind` with a value of SQLite storage class `type`; the
    // caller holds m_Find's StatementScope.
    bool Holds(std::string_view key, int kind, int type) const;
    // The key already holds this kind and exactly this value (so a Set need not write).
    bool HoldsInt(std::string_view key, int value) const;
    bool HoldsFloat(std::string_view key, float value) const;
    bool HoldsString(std::string_view key, std::string_view value) const;
    void RunWrite(sqlite3_stmt* statement, std::string_view key, int bindResult);
    void LogFailure(const char* action, std::string_view key) const;

    std::string m_Path;
    bool m_Persistent = false;
    bool m_Unsynced = false;  // commits since the last sync or checkpoint
    sqlite3* m_Db = nullptr;
    // Prepared once for the life of the store.
    sqlite3_stmt* m_Set = nullptr;        // INSERT OR REPLACE (key, kind, value)
    sqlite3_stmt* m_Find = nullptr;       // SELECT kind, value by key
    sqlite3_stmt* m_Delete = nullptr;     // DELETE by key
    sqlite3_stmt* m_DeleteAll = nullptr;  // DELETE all
};

}  // namespace Engine
