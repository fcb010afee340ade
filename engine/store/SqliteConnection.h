#pragma once
// One SQLite connection to a settings file, with the statements the store reuses for every write.
//
// Layout of the file: one table, `settings(key BLOB PRIMARY KEY, kind INTEGER, value)`, WITHOUT ROWID.
// Keys and string values are stored as blobs of explicit length so that any bytes (NULs, any UTF-8) come back
// exactly; SQLite leaves the meaning of text with embedded NULs undefined, blobs compare byte for byte.
// kind 0: value is an INTEGER in the 32-bit range; kind 1: value is the string's bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

// What went wrong when a settings file was opened, read or written.
struct StoreFileProblem {
    // The content is bad (not a database, a foreign layout, a failed check): the file is to be set aside.
    // False for problems of access (read-only, missing directory, disk full, locked), where the file is kept.
    bool damaged = false;
    int code = 0;     // SQLite's extended result code; 0 when the problem is found by our own checks
    std::string what; // for the log
};

class SqliteConnection {
public:
    enum class Mode {
        Write,     // read-write, creates the file and its table, WAL journal
        ReadOnly,  // reads a file that cannot be written
        Immutable, // reads a file in a directory where not even the WAL index can be made
    };

    // Opens and checks the file (SQLite's quick check and the table layout); nullptr with `problem` filled in.
    static std::unique_ptr<SqliteConnection> open(const std::string& path, Mode mode, StoreFileProblem& problem);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Reads every row into `table`. Rows that are not a valid setting (unknown kind, integer out of range) are
    // left out and their keys appended to `skipped`.
    bool readAll(SettingsTable& table, std::vector<std::string>& skipped, StoreFileProblem& problem);

    // Write operations (Mode::Write only). Each returns SQLite's result code, SQLITE_OK on success; outside a
    // transaction each one is its own committed transaction.
    int put(std::string_view key, const SettingValue& value);
    int removeAll();
    int begin();
    int commit();
    void rollback();
    // Folds the WAL into the database file (SQLITE_CHECKPOINT_PASSIVE or _TRUNCATE).
    int checkpoint(int sqliteCheckpointMode);

    // Size of the WAL as of the last commit, in bytes.
    int64_t walBytes() const;
    // SQLite's message for the last failure on this connection.
    std::string lastError() const;

private:
    SqliteConnection() = default;
    bool checkLayout(StoreFileProblem& problem);
    bool prepareWrites(StoreFileProblem& problem);
    static int onWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int walFrames_ = 0;   // frames in the WAL after the last commit
    int64_t pageSize_ = 4096; // bytes
};

} // namespace sl
