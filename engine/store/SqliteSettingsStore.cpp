#include "SqliteSettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "SqliteConnection.h"
#include "engine/core/Log.h"

namespace sl {
namespace fs = std::filesystem;
namespace {

// A key as it can be shown in a log line: control bytes escaped, UTF-8 kept.
std::string printable(std::string_view key) {
    std::string out;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Renames a damaged file, with its WAL and WAL index, to "<path>.damaged-<local time>"; returns the new name.
// A WAL left beside a fresh file would be replayed into it, so one that cannot be moved is deleted.
Result<std::string> setAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; exists(target); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        return makeError("cannot move it to " + target + ": " + ec.message());
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!exists(from))
            continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            fs::remove(from, ec);
            if (ec)
                return makeError("cannot move or delete " + from + ": " + ec.message());
        }
    }
    return target;
}

// Opens for writing and reads every row; on failure `table` is left empty.
std::unique_ptr<SqliteConnection> openAndRead(const std::string& path, SqliteConnection::Mode mode,
                                              SettingsTable& table, std::vector<std::string>& skipped,
                                              StoreFileProblem& problem) {
    auto connection = SqliteConnection::open(path, mode, problem);
    if (connection && !connection->readAll(table, skipped, problem))
        connection.reset();
    if (!connection) {
        table.clear();
        skipped.clear();
    }
    return connection;
}

} // namespace

Result<std::unique_ptr<SettingsStore>> SqliteSettingsStore::open(const std::string& path) {
    using Mode = SqliteConnection::Mode;
    if (path.empty())
        return makeError("store: no settings file named");
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec); // a failure shows up as the open's error below
    }

    SettingsTable table;
    std::vector<std::string> skipped;
    StoreFileProblem problem;
    auto connection = openAndRead(path, Mode::Write, table, skipped, problem);

    if (!connection && problem.damaged) {
        auto moved = setAside(path);
        if (!moved)
            return makeError("store: settings file " + path + " " + problem.what + ", and " + moved.error());
        SL_LOG_WARN("store", "settings file " << path << " " << problem.what << "; moved it to " << *moved
                                              << " and started with empty settings");
        connection = openAndRead(path, Mode::Write, table, skipped, problem);
        if (!connection)
            return makeError("store: cannot create a new settings file " + path + ": " + problem.what);
    }

    if (!connection) {
        // Not writable (read-only directory or file, full disk, locked): read what is there and keep changes in
        // memory until the file can be written.
        const StoreFileProblem writeProblem = problem;
        bool loaded = false;
        for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
            loaded = openAndRead(path, mode, table, skipped, problem) != nullptr;
            if (loaded || problem.damaged)
                break;
            SL_LOG_DEBUG("store", "settings file " << path << ": read-only open failed (" << problem.what << ")");
        }
        if (!loaded && problem.damaged)
            return makeError("store: settings file " + path + " " + problem.what +
                             ", and it cannot be replaced (" + writeProblem.what + ")");
        if (!loaded)
            return makeError("store: cannot open settings file " + path + ": " + writeProblem.what);
        SL_LOG_ERROR("store", "settings file " << path << " cannot be written (" << writeProblem.what
                                               << "); its settings are read, and changes are kept in memory "
                                                  "until it can be written");
        auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(path, nullptr, std::move(table)));
        store->reportedFailures_.push_back(writeProblem.code);
        for (const std::string& key : skipped)
            SL_LOG_WARN("store", "settings file " << path << ": left out \"" << printable(key)
                                                  << "\", which is neither a 32-bit integer nor a string");
        return std::unique_ptr<SettingsStore>(std::move(store));
    }

    for (const std::string& key : skipped)
        SL_LOG_WARN("store", "settings file " << path << ": left out \"" << printable(key)
                                              << "\", which is neither a 32-bit integer nor a string");
    return std::unique_ptr<SettingsStore>(
        new SqliteSettingsStore(path, std::move(connection), std::move(table)));
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, std::unique_ptr<SqliteConnection> connection,
                                         SettingsTable table)
    : path_(std::move(path)), table_(std::move(table)), connection_(std::move(connection)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (hasPending() && !flushPending())
        SL_LOG_ERROR("store", "settings file " << path_ << ": " << (pendingKeys_.size() + (pendingClear_ ? 1 : 0))
                                               << " changes could not be written and are lost");
}

std::string SqliteSettingsStore::getString(std::string_view key) const {
    const std::string* s = table_.findString(key);
    return s ? *s : std::string();
}

bool SqliteSettingsStore::setInt(std::string_view key, int32_t value) {
    // An unchanged value is already in the file, unless earlier writes are waiting: then this write retries.
    if (!table_.setInt(key, value) && !hasPending())
        return true;
    return persist(key);
}

bool SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    if (!table_.setString(key, value) && !hasPending())
        return true;
    return persist(key);
}

bool SqliteSettingsStore::deleteAll() {
    table_.clear();
    pendingKeys_.clear(); // the clear supersedes them
    if (connection_ && !pendingClear_) {
        const int rc = connection_->removeAll();
        if (rc == SQLITE_OK) {
            noteSuccess();
            afterCommit();
            return true;
        }
        pendingClear_ = true;
        noteFailure(rc, "cannot delete the settings: " + connection_->lastError());
        return false;
    }
    pendingClear_ = true;
    return flushPending();
}

bool SqliteSettingsStore::persist(std::string_view key) {
    if (connection_ && !hasPending()) {
        // The common case: one autocommit statement.
        const int rc = connection_->put(key, *table_.find(key));
        if (rc == SQLITE_OK) {
            noteSuccess();
            afterCommit();
            return true;
        }
        pendingKeys_.emplace(key);
        noteFailure(rc, "cannot write \"" + printable(key) + "\": " + connection_->lastError());
        return false;
    }
    if (pendingKeys_.find(key) == pendingKeys_.end())
        pendingKeys_.emplace(key);
    return flushPending();
}

bool SqliteSettingsStore::flushPending() {
    if (!hasPending())
        return true;
    if (!connection_) {
        StoreFileProblem problem;
        connection_ = SqliteConnection::open(path_, SqliteConnection::Mode::Write, problem);
        if (!connection_) {
            noteFailure(problem.code, "cannot open for writing: " + problem.what);
            return false;
        }
        // The file may hold less than memory (it may even be new): write all of memory.
        pendingClear_ = true;
        for (const auto& [key, value] : table_.entries())
            pendingKeys_.insert(key);
    }
    int rc = connection_->begin();
    if (rc == SQLITE_OK && pendingClear_)
        rc = connection_->removeAll();
    for (const std::string& key : pendingKeys_) {
        if (rc != SQLITE_OK)
            break;
        // A key leaves memory only through deleteAll, which the clear above has already written.
        if (const SettingValue* value = table_.find(key))
            rc = connection_->put(key, *value);
    }
    if (rc == SQLITE_OK)
        rc = connection_->commit();
    if (rc != SQLITE_OK) {
        const std::string message = connection_->lastError();
        connection_->rollback();
        noteFailure(rc, "cannot write " + std::to_string(pendingKeys_.size()) + " changed settings: " + message);
        return false;
    }
    pendingKeys_.clear();
    pendingClear_ = false;
    noteSuccess();
    afterCommit();
    return true;
}

void SqliteSettingsStore::checkpoint() {
    flushPending();
    if (!connection_)
        return;
    const int rc = connection_->checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    if (rc != SQLITE_OK)
        noteFailure(rc, "cannot fold the journal into the file: " + connection_->lastError());
}

void SqliteSettingsStore::afterCommit() {
    if (connection_->walBytes() <= kWalFoldBytes)
        return;
    // PASSIVE copies what it can without waiting for anyone; with one connection that is the whole WAL.
    const int rc = connection_->checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    SL_LOG_DEBUG("store", "settings file " << path_ << ": journal past " << (kWalFoldBytes >> 20)
                                           << " MiB folded (result " << rc << ")");
}

void SqliteSettingsStore::noteFailure(int kind, const std::string& what) {
    if (std::find(reportedFailures_.begin(), reportedFailures_.end(), kind) != reportedFailures_.end())
        return;
    reportedFailures_.push_back(kind);
    SL_LOG_ERROR("store", "settings file " << path_ << ": " << what
                                           << (hasPending() ? "; the changes stay in memory and are written with "
                                                              "the next change or scene load"
                                                            : ""));
}

void SqliteSettingsStore::noteSuccess() {
    if (reportedFailures_.empty())
        return;
    reportedFailures_.clear();
    SL_LOG_INFO("store", "settings file " << path_ << " is written again; no setting was lost");
}

} // namespace sl
