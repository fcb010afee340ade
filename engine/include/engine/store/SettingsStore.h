#pragma once
// The player's persistent settings: 32-bit integers and strings under case-sensitive keys.
//
// Reads come from an in-memory copy. Every write goes to memory and is committed to the SQLite file (WAL
// journal) before the call returns, so a process killed at any moment loses no write that returned.
// A damaged or unreadable file is moved aside (kept, renamed) and the store starts empty, saying so in the log.
// When the file cannot be written (read-only directory, full disk) the value still takes effect in memory, the
// failure is logged, and the write is retried with the next one, so nothing is lost while the game runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace sl {

class SettingsStore {
public:
    // Opens (or creates) the store file at `path`; creates the directory when missing.
    // Never fails for a damaged file (it is set aside); fails only when no store can be had at all, in which
    // case callers fall back to inMemory().
    static Result<std::unique_ptr<SettingsStore>> open(const std::string& path);
    // A store that lives in memory only (tests, and the fallback when no file can be opened).
    static std::unique_ptr<SettingsStore> inMemory();

    virtual ~SettingsStore() = default;

    // An integer read of an absent key (or a key holding a string) yields `defaultValue`.
    virtual int32_t getInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    // A string read of an absent key (or a key holding an integer) yields "".
    virtual std::string getString(std::string_view key) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Each write is committed before it returns; false when the file write failed (the value is kept in memory).
    virtual bool setInt(std::string_view key, int32_t value) = 0;
    virtual bool setString(std::string_view key, std::string_view value) = 0;
    virtual bool deleteAll() = 0;

    // Folds the journal into the main file (called at scene loads, so writes during play stay short).
    virtual void checkpoint() {}
    // The file behind the store ("" for an in-memory one).
    virtual const std::string& path() const = 0;
};

} // namespace sl
