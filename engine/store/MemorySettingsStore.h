#pragma once
// A settings store that lives in memory only: for tests, and the fallback when no file can be opened.
#include "SettingsTable.h"
#include "engine/store/SettingsStore.h"

namespace sl {

class MemorySettingsStore final : public SettingsStore {
public:
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override {
        return table_.getInt(key, defaultValue);
    }
    std::string getString(std::string_view key) const override;
    bool hasKey(std::string_view key) const override { return table_.hasKey(key); }

    bool setInt(std::string_view key, int32_t value) override;
    bool setString(std::string_view key, std::string_view value) override;
    bool deleteAll() override;

    const std::string& path() const override { return path_; }

private:
    SettingsTable table_;
    std::string path_; // always empty
};

} // namespace sl
