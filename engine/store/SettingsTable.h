#pragma once
// The in-memory copy of the settings that every read is answered from. Lookups take a string_view and hash it
// directly (transparent lookup), so a read builds no std::string and allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sl {

struct SettingValue {
    enum class Kind : uint8_t { Int = 0, String = 1 };
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    std::string stringValue; // used when kind == String
};

struct StringViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

class SettingsTable {
public:
    using Map = std::unordered_map<std::string, SettingValue, StringViewHash, std::equal_to<>>;

    int32_t getInt(std::string_view key, int32_t defaultValue) const;
    // The stored string, or nullptr when the key is absent or holds an integer.
    const std::string* findString(std::string_view key) const;
    const SettingValue* find(std::string_view key) const;
    bool hasKey(std::string_view key) const { return map_.find(key) != map_.end(); }

    // Each returns false when the key already held exactly this value (nothing changed).
    bool setInt(std::string_view key, int32_t value);
    bool setString(std::string_view key, std::string_view value);
    void clear() { map_.clear(); }

    const Map& entries() const { return map_; }
    size_t size() const { return map_.size(); }

private:
    Map map_;
};

} // namespace sl
