/*
 * Passes each call to an in-memory table; writes return true even when the table reports no
 * change, because here the result means success and nothing can fail to be saved.
 */
#include "MemorySettingsStore.h"

namespace sl {

std::string MemorySettingsStore::getString(std::string_view key) const {
    const std::string* s = table_.findString(key);
    return s ? *s : std::string();
}

bool MemorySettingsStore::setInt(std::string_view key, int32_t value) {
    table_.setInt(key, value);
    return true;
}

bool MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    table_.setString(key, value);
    return true;
}

bool MemorySettingsStore::deleteAll() {
    table_.clear();
    return true;
}

} // namespace sl
