/*
 * Chooses the implementation behind the interface: SQLite for a path, whose errors pass through
 * unchanged, or plain memory.
 */
#include "engine/store/SettingsStore.h"

#include "MemorySettingsStore.h"
#include "SqliteSettingsStore.h"

namespace sl {

Result<std::unique_ptr<SettingsStore>> SettingsStore::open(const std::string& path) {
    return SqliteSettingsStore::open(path);
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() { return std::make_unique<MemorySettingsStore>(); }

} // namespace sl
