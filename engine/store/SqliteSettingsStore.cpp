#include "SqliteSettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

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

std::string localStamp() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// `base` + "-" + `stamp`, or with "-2", "-3", ... appended when that name is taken.
std::string freeName(const std::string& base) {
    std::string target = base + localStamp();
    for (int n = 2; exists(target); ++n)
        target = base + localStamp() + "-" + std::to_string(n);
    return target;
}

uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Renames a damaged file, with its WAL and WAL index, to "<path>.damaged-<local time>"; returns the new name.
// A WAL left beside a fresh file would be replayed into it, so one that cannot be moved is deleted.
Result<std::string> setAside(const std::string& path) {
    const std::string target = freeName(path + ".damaged-");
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

// A private directory under the system's temporary directory, removed with its contents when it goes.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) {
            problem_ = "no temporary directory (" + ec.message() + ")";
            return;
        }
        std::string pattern = (base / "stuntlane-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            problem_ = "cannot make a directory in " + base.string() + " (" + std::strerror(errno) + ")";
            return;
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& problem() const { return problem_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string problem_;
};

// Reads a settings file together with its WAL through a private copy of both. SQLite reads a WAL only through
// its index (-shm), which it cannot make beside a file in a read-only directory; in the copy's directory it can.
// With an empty `dbPath` the file itself is missing: a blank first page of the WAL's page size stands in for
// it, which reads back the whole store when the WAL holds every page of it (it did not reach a checkpoint).
bool readThroughCopy(const std::string& dbPath, const std::string& walPath, SettingsTable& table,
                     std::vector<std::string>& skipped, StoreFileProblem& problem) {
    ScratchDir scratch;
    if (!scratch.ok()) {
        problem = StoreFileProblem{false, SQLITE_CANTOPEN, scratch.problem()};
        return false;
    }
    const std::string copy = scratch.file("settings.db");
    std::error_code ec;
    fs::copy_file(walPath, copy + "-wal", ec);
    if (!ec && !dbPath.empty()) {
        fs::copy_file(dbPath, copy, ec);
    } else if (!ec) {
        // The WAL header's bytes 8-11 hold the page size, big-endian.
        std::ifstream in(walPath, std::ios::binary);
        unsigned char header[32] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const uint32_t pageSize = uint32_t(header[8]) << 24 | uint32_t(header[9]) << 16 |
                                  uint32_t(header[10]) << 8 | uint32_t(header[11]);
        if (!in || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
            problem = StoreFileProblem{true, 0, "is not a journal of a settings file"};
            return false;
        }
        std::ofstream(copy, std::ios::binary) << std::string(pageSize, '\0');
    }
    if (ec) {
        problem = StoreFileProblem{false, SQLITE_CANTOPEN, "cannot copy it to read it: " + ec.message()};
        return false;
    }
    auto connection = SqliteConnection::open(copy, SqliteConnection::Mode::ReadOnly, problem);
    if (!connection || !connection->readAll(table, skipped, problem)) {
        table.clear();
        skipped.clear();
        return false;
    }
    return true;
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

void logSkipped(const std::string& path, const std::vector<std::string>& skipped) {
    for (const std::string& key : skipped)
        SL_LOG_WARN("store", "settings file " << path << ": left out \"" << printable(key)
                                              << "\", which is neither a 32-bit integer nor a string");
}

bool sameValue(const SettingValue& a, const SettingValue& b) {
    return a.kind == b.kind && (a.kind == SettingValue::Kind::Int ? a.intValue == b.intValue
                                                                   : a.stringValue == b.stringValue);
}

// A WAL whose settings file is missing: SQLite would delete it when it makes the new file. Its settings are
// read when it holds the whole store, it is moved aside as "<path>-wal.orphan-<local time>" in any case, and
// one line says which.
void adoptOrphanJournal(const std::string& path, SettingsTable& table, std::vector<std::string>& skipped) {
    const std::string wal = path + "-wal";
    StoreFileProblem problem;
    const bool read = readThroughCopy("", wal, table, skipped, problem);
    const std::string target = freeName(wal + ".orphan-");
    std::error_code ec;
    fs::rename(wal, target, ec);
    if (!ec)
        fs::remove(path + "-shm", ec); // the index of the journal just moved; it would not match the new file
    const std::string kept = ec ? "it cannot be moved aside (" + ec.message() + ")" : "it is kept as " + target;
    if (read)
        SL_LOG_WARN("store", "settings file " << path << " is missing but its journal " << wal << " is there; read "
                                              << table.size() << " settings from it, and " << kept);
    else
        SL_LOG_WARN("store", "settings file " << path << " is missing and its journal " << wal
                                              << " cannot be read without it (" << problem.what << "); " << kept
                                              << ", and the settings start empty");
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
    const std::string wal = path + "-wal";

    SettingsTable recovered;
    if (sizeOf(path) == 0 && sizeOf(wal) > 0) {
        std::vector<std::string> skipped;
        adoptOrphanJournal(path, recovered, skipped);
        logSkipped(wal, skipped);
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

    std::unique_ptr<SqliteSettingsStore> store;
    if (connection) {
        logSkipped(path, skipped);
        store.reset(new SqliteSettingsStore(path, std::move(connection), std::move(table)));
    } else {
        // Not writable (read-only directory or file, full disk, locked): read what is there and keep changes in
        // memory until the file can be written. A plain read-only open reads the journal too, but only where
        // its index (-shm) exists or can be made; otherwise the journal is read through a private copy, and
        // only when that fails too is the file read alone, which the log then says.
        const StoreFileProblem writeProblem = problem;
        std::string howRead = "its settings are read";
        bool loaded = openAndRead(path, Mode::ReadOnly, table, skipped, problem) != nullptr;
        if (!loaded && !problem.damaged) {
            SL_LOG_DEBUG("store", "settings file " << path << ": read-only open failed (" << problem.what << ")");
            if (sizeOf(wal) > 0) {
                StoreFileProblem copyProblem;
                loaded = readThroughCopy(path, wal, table, skipped, copyProblem);
                if (loaded) {
                    howRead = "its settings are read, with its journal through a private copy";
                } else if ((loaded = openAndRead(path, Mode::Immutable, table, skipped, problem) != nullptr)) {
                    howRead = "its journal " + wal + " cannot be read (" + copyProblem.what +
                              "), so the settings read from the file alone may be older than the last ones "
                              "written";
                }
            } else {
                loaded = openAndRead(path, Mode::Immutable, table, skipped, problem) != nullptr;
            }
        }
        if (!loaded && recovered.size() == 0) {
            if (problem.damaged)
                return makeError("store: settings file " + path + " " + problem.what +
                                 ", and it cannot be replaced (" + writeProblem.what + ")");
            return makeError("store: cannot open settings file " + path + ": " + writeProblem.what);
        }
        SL_LOG_ERROR("store", "settings file " << path << " cannot be written (" << writeProblem.what << "); "
                                               << howRead
                                               << ", and changes are kept in memory until it can be written");
        logSkipped(path, skipped);
        store.reset(new SqliteSettingsStore(path, nullptr, std::move(table)));
        store->reportedFailures_.push_back(writeProblem.code);
    }

    if (recovered.size() > 0) {
        // What the orphan journal held goes into the new file (or waits in memory until it can).
        for (const auto& [key, value] : recovered.entries()) {
            if (value.kind == SettingValue::Kind::Int)
                store->table_.setInt(key, value.intValue);
            else
                store->table_.setString(key, value.stringValue);
            store->pendingKeys_.insert(key);
        }
        if (store->connection_)
            store->flushPending();
    }
    return std::unique_ptr<SettingsStore>(std::move(store));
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
    int newerOnFile = 0;
    if (!connection_) {
        StoreFileProblem problem;
        SettingsTable onFile;
        std::vector<std::string> skipped;
        connection_ = SqliteConnection::open(path_, SqliteConnection::Mode::Write, problem);
        if (connection_ && !connection_->readAll(onFile, skipped, problem))
            connection_.reset();
        if (!connection_) {
            noteFailure(problem.code, "cannot open for writing: " + problem.what);
            return false;
        }
        // The file may hold newer settings than memory: it may have changed since it was read, or its journal
        // could not be read at the start. What it holds now is the base; only this run's changes go over it.
        if (!pendingClear_) {
            for (const auto& [key, value] : onFile.entries()) {
                const SettingValue* mine = table_.find(key);
                newerOnFile += pendingKeys_.count(key) == 0 && (!mine || !sameValue(*mine, value));
            }
            for (const auto& [key, value] : table_.entries())
                newerOnFile += pendingKeys_.count(key) == 0 && !onFile.find(key);
        } else {
            onFile.clear();
        }
        for (const std::string& key : pendingKeys_) {
            const SettingValue& value = *table_.find(key);
            if (value.kind == SettingValue::Kind::Int)
                onFile.setInt(key, value.intValue);
            else
                onFile.setString(key, value.stringValue);
        }
        table_ = std::move(onFile);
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
    const size_t written = pendingKeys_.size() + (pendingClear_ ? 1 : 0);
    pendingKeys_.clear();
    pendingClear_ = false;
    std::string note = "the " + std::to_string(written) + " changes kept in memory are in it now";
    if (newerOnFile > 0)
        note += "; " + std::to_string(newerOnFile) +
                " settings in the file were newer than the copy read at the start, and the file's are kept";
    noteSuccess(note);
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

void SqliteSettingsStore::noteSuccess(const std::string& what) {
    if (reportedFailures_.empty())
        return;
    reportedFailures_.clear();
    SL_LOG_INFO("store", "settings file " << path_ << " is written again" << (what.empty() ? "" : "; ") << what);
}

} // namespace sl
