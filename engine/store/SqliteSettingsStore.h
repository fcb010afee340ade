#pragma once
// The settings store on an SQLite file. The whole file is read into memory when it opens; reads never touch
// the file. Each write changes memory and then commits one statement to the WAL before it returns.
//
// When a write cannot reach the file, the key joins the pending set; the next write or checkpoint writes
// every pending value in one transaction. When the file could not even be opened for writing, it is read again
// once it can be, and only the pending changes go over what it holds then: memory may be older than the file
// (another run wrote it meanwhile, or its journal could not be read at the start), and an older state is never
// written over a newer one. Failures are logged once per kind until writes work again.
// Used from the main thread only.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "SettingsTable.h"
#include "engine/store/SettingsStore.h"

namespace sl {

class SqliteConnection;

class SqliteSettingsStore final : public SettingsStore {
public:
    // WAL size past which a write checkpoints by itself, in bytes. Normally the WAL is folded at every scene
    // load; this bounds it when a scene writes a lot (about a thousand one-page commits) before the next one.
    static constexpr int64_t kWalFoldBytes = int64_t(4) << 20;

    static Result<std::unique_ptr<SettingsStore>> open(const std::string& path);
    ~SqliteSettingsStore() override;

    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override {
        return table_.getInt(key, defaultValue);
    }
    std::string getString(std::string_view key) const override;
    bool hasKey(std::string_view key) const override { return table_.hasKey(key); }

    bool setInt(std::string_view key, int32_t value) override;
    bool setString(std::string_view key, std::string_view value) override;
    bool deleteAll() override;
    void checkpoint() override;
    const std::string& path() const override { return path_; }

private:
    SqliteSettingsStore(std::string path, std::unique_ptr<SqliteConnection> connection, SettingsTable table);

    bool hasPending() const { return pendingClear_ || !pendingKeys_.empty(); }
    // Writes the value of `key` (just changed in memory) to the file.
    bool persist(std::string_view key);
    // Writes everything pending in one transaction; reopens the file first when there is no connection.
    bool flushPending();
    void afterCommit();
    void noteFailure(int kind, const std::string& what);
    // Logs, once after failures, that writes work again; `what` says what reached the file.
    void noteSuccess(const std::string& what = {});

    std::string path_;
    SettingsTable table_;
    std::unique_ptr<SqliteConnection> connection_; // null while the file cannot be opened for writing
    std::unordered_set<std::string, StringViewHash, std::equal_to<>> pendingKeys_;
    bool pendingClear_ = false;         // a deleteAll that has not reached the file
    std::vector<int> reportedFailures_; // failure kinds (SQLite codes) logged since writes last worked
};

} // namespace sl
