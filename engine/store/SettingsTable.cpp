/*
 * Holds settings by key, each either an integer or a string, and tells callers whether a write
 * changed anything. Reads of the wrong kind act as if the key were absent, without converting.
 */
#include "SettingsTable.h"

namespace sl {

const SettingValue* SettingsTable::find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
}

int32_t SettingsTable::getInt(std::string_view key, int32_t defaultValue) const {
    const SettingValue* v = find(key);
    return v && v->kind == SettingValue::Kind::Int ? v->intValue : defaultValue;
}

// The pointer refers into the map, so it lasts only until the entry is cleared, and a later write
// to the key changes what it shows.
const std::string* SettingsTable::findString(std::string_view key) const {
    const SettingValue* v = find(key);
    return v && v->kind == SettingValue::Kind::String ? &v->stringValue : nullptr;
}

bool SettingsTable::setInt(std::string_view key, int32_t value) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        map_.emplace(std::string(key), SettingValue{SettingValue::Kind::Int, value, {}});
        return true;
    }
    SettingValue& v = it->second;
    // The kind must match too: a string entry has intValue 0, so setting 0 over it would otherwise
    // look unchanged.
    if (v.kind == SettingValue::Kind::Int && v.intValue == value)
        return false;
    v.kind = SettingValue::Kind::Int;
    v.intValue = value;
    v.stringValue.clear(); // one key holds one value; a string it held before is gone
    return true;
}

bool SettingsTable::setString(std::string_view key, std::string_view value) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        map_.emplace(std::string(key), SettingValue{SettingValue::Kind::String, 0, std::string(value)});
        return true;
    }
    SettingValue& v = it->second;
    if (v.kind == SettingValue::Kind::String && v.stringValue == value)
        return false;
    v.kind = SettingValue::Kind::String;
    v.intValue = 0;
    v.stringValue.assign(value.data(), value.size());
    return true;
}

} // namespace sl
