#include "SqliteConnection.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>

namespace sl {
namespace {

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

StoreFileProblem problemOf(sqlite3* db, int code, std::string_view doing) {
    StoreFileProblem p;
    p.code = code;
    p.damaged = isDamage(code);
    p.what = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return p;
}

StoreFileProblem damage(std::string what) { return StoreFileProblem{true, 0, std::move(what)}; }

// Steps a statement that returns no rows and makes it ready for the next use.
int run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// A zero-length blob must not be bound from a null pointer: SQLite would store NULL instead.
int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    if (bytes.empty())
        return sqlite3_bind_zeroblob(stmt, index, 0);
    return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                                           : sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!data || size <= 0)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Runs a one-row statement (a pragma or a count) and hands back the first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Escapes a file path for a "file:" URI (only these three characters have a meaning there).
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%')
            uri += "%25";
        else if (c == '?')
            uri += "%3f";
        else if (c == '#')
            uri += "%23";
        else
            uri += c;
    }
    return uri + query;
}

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings";
constexpr const char* kPut = "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, Mode mode,
                                                         StoreFileProblem& problem) {
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    // One connection per store, used from the main thread only: no SQLite mutexes needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
    case Mode::Write: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Immutable:
        // Tells SQLite the file cannot change while open, so it reads without the WAL index file.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(path, "?immutable=1");
        break;
    }
    int rc = sqlite3_open_v2(name.c_str(), &c->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        problem = problemOf(c->db_, rc, "cannot open");
        return nullptr;
    }
    sqlite3_extended_result_codes(c->db_, 1);
    // Until the checks below pass, closing must not delete a WAL found beside the file: if the file turns out
    // damaged, its WAL is set aside with it.
    int persistWal = 1;
    sqlite3_file_control(c->db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    std::string text;
    if (mode == Mode::Write && sqlite3_db_readonly(c->db_, "main") == 1) {
        // SQLite quietly opens a write-protected file for reading only; that is not a writable store.
        problem = StoreFileProblem{false, SQLITE_READONLY, "the file is write-protected"};
        return nullptr;
    }

    // Checks first, while nothing has been written: a damaged file is set aside exactly as it was found.
    // SQLite's quick check reads every page of the (small) file: it finds broken pages and b-trees.
    rc = queryText(c->db_, "PRAGMA quick_check(1)", text);
    if (rc != SQLITE_OK) {
        problem = problemOf(c->db_, rc, "cannot read");
        return nullptr;
    }
    if (text != "ok") {
        problem = damage("failed SQLite's integrity check (" + text + ")");
        return nullptr;
    }
    std::string objects;
    std::string settingsTables;
    rc = queryText(c->db_, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK)
        rc = queryText(c->db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                       settingsTables);
    if (rc != SQLITE_OK) {
        problem = problemOf(c->db_, rc, "cannot read the table list");
        return nullptr;
    }
    const bool hasTable = settingsTables != "0";
    if (!hasTable && objects != "0") {
        problem = damage("is a database without a settings table");
        return nullptr;
    }
    if (hasTable && !c->checkLayout(problem))
        return nullptr;
    if (queryText(c->db_, "PRAGMA page_size", text) == SQLITE_OK && !text.empty())
        c->pageSize_ = std::strtoll(text.c_str(), nullptr, 10);
    if (mode != Mode::Write)
        return c;

    rc = queryText(c->db_, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) {
        problem = problemOf(c->db_, rc, "cannot switch to the write-ahead journal");
        return nullptr;
    }
    if (text != "wal") {
        problem = StoreFileProblem{false, SQLITE_CANTOPEN, "cannot use a write-ahead journal (got " + text + ")"};
        return nullptr;
    }
    // NORMAL in WAL mode: a commit is written to the WAL file (in the OS's cache) before the call returns,
    // but not synced. A killed process loses nothing that was committed; only a power cut or an OS crash
    // can lose the last commits before the next checkpoint's sync (the file stays consistent). FULL would
    // sync at every commit, costing milliseconds per write on flash.
    rc = sqlite3_exec(c->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_wal_autocheckpoint(c->db_, 0);
    if (rc != SQLITE_OK) {
        problem = problemOf(c->db_, rc, "cannot set up the journal");
        return nullptr;
    }
    // Automatic checkpoints are off (they would land inside some write); the store checkpoints when asked,
    // and folds the WAL itself only when it grows large. The hook reports the WAL size after each commit.
    sqlite3_wal_hook(c->db_, &SqliteConnection::onWalCommit, c.get());
    if (!hasTable) {
        rc = sqlite3_exec(c->db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            problem = problemOf(c->db_, rc, "cannot create the settings table");
            return nullptr;
        }
    }
    if (!c->prepareWrites(problem))
        return nullptr;
    persistWal = 0; // a sound store: the last close folds the WAL into the file and removes it
    sqlite3_file_control(c->db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    return c;
}

bool SqliteConnection::checkLayout(StoreFileProblem& problem) {
    for (const char* sql : {kSelectAll, kPut}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            // A settings table with other columns or without its key: not a file of ours.
            problem = rc == SQLITE_ERROR ? damage(std::string("has a settings table of another layout (") +
                                                  sqlite3_errmsg(db_) + ")")
                                         : problemOf(db_, rc, "cannot read the table layout");
            return false;
        }
    }
    return true;
}

bool SqliteConnection::prepareWrites(StoreFileProblem& problem) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Item items[] = {
        {&put_, kPut},
        {&removeAll_, "DELETE FROM settings"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Item& item : items) {
        const int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
        if (rc != SQLITE_OK) {
            problem = problemOf(db_, rc, "cannot prepare a write");
            return false;
        }
    }
    return true;
}

SqliteConnection::~SqliteConnection() {
    for (sqlite3_stmt* stmt : {put_, removeAll_, begin_, commit_, rollback_})
        sqlite3_finalize(stmt);
    // Closing the last connection checkpoints and removes the WAL when it can.
    sqlite3_close(db_);
}

bool SqliteConnection::readAll(SettingsTable& table, std::vector<std::string>& skipped, StoreFileProblem& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const bool missingTable = rc == SQLITE_ERROR;
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (missingTable) {
            // A read-only open of an empty file (the table was never made) holds no settings; any other
            // prepare error is a table of another layout.
            std::string count;
            queryText(db_, "SELECT count(*) FROM sqlite_schema", count);
            if (count == "0")
                return true;
            problem = damage("has a settings table of another layout (" + message + ")");
            return false;
        }
        problem = StoreFileProblem{isDamage(rc), rc, "cannot read the settings: " + message};
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = columnBytes(stmt, 0);
        const int64_t kind = sqlite3_column_int64(stmt, 1);
        const int valueType = sqlite3_column_type(stmt, 2);
        if (kind == 0 && valueType == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                table.setInt(key, static_cast<int32_t>(v));
                continue;
            }
        } else if (kind == 1 && (valueType == SQLITE_BLOB || valueType == SQLITE_TEXT)) {
            table.setString(key, columnBytes(stmt, 2));
            continue;
        }
        skipped.push_back(std::move(key));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        problem = problemOf(db_, rc, "cannot read the settings");
        return false;
    }
    return true;
}

int SqliteConnection::put(std::string_view key, const SettingValue& value) {
    bindBytes(put_, 1, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(value.kind));
    if (value.kind == SettingValue::Kind::Int)
        sqlite3_bind_int(put_, 3, value.intValue);
    else
        bindBytes(put_, 3, value.stringValue);
    const int rc = run(put_);
    sqlite3_clear_bindings(put_); // the blobs were bound without a copy
    return rc;
}

int SqliteConnection::removeAll() { return run(removeAll_); }
int SqliteConnection::begin() { return run(begin_); }
int SqliteConnection::commit() { return run(commit_); }

void SqliteConnection::rollback() {
    if (!sqlite3_get_autocommit(db_))
        run(rollback_);
}

int SqliteConnection::checkpoint(int sqliteCheckpointMode) {
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", sqliteCheckpointMode, &logFrames, &copiedFrames);
    // After a complete checkpoint the next commit starts the WAL over from its beginning.
    if (rc == SQLITE_OK && copiedFrames == logFrames)
        walFrames_ = 0;
    return rc;
}

int64_t SqliteConnection::walBytes() const { return int64_t(walFrames_) * (pageSize_ + 24); }

std::string SqliteConnection::lastError() const { return sqlite3_errmsg(db_); }

int SqliteConnection::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteConnection*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

} // namespace sl
