// The settings file from any bytes. The first byte chooses how the rest is used:
//   even: the rest is the file itself (damaged files are set aside; nothing may crash);
//   odd:  the rest is a list of rows put into a well-formed settings table by SQLite, then read by the store's
//         row decoder: each row is [kind byte][value type byte][key length byte][key][value length byte][value].
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/SettingsStore.h"

namespace {

void writeRows(const std::string& path, const uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE settings (key BLOB PRIMARY KEY NOT NULL, "
                     "kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2, ?3)", -1, &put, nullptr);
    size_t at = 0;
    auto take = [&](size_t n) -> std::string {
        const size_t k = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), k);
        at += k;
        return s;
    };
    while (put && at + 3 <= size) {
        const int kind = int(int8_t(data[at++]));
        const int type = data[at++] % 5;
        const std::string key = take(data[at++]);
        const std::string value = at < size ? take(data[at++]) : std::string();
        sqlite3_bind_blob(put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, kind);
        int64_t number = 0;
        for (size_t i = 0; i < value.size() && i < 8; ++i)
            number = (number << 8) | uint8_t(value[i]);
        switch (type) {
        case 0: sqlite3_bind_int64(put, 3, number); break;
        case 1: sqlite3_bind_blob(put, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
        case 2: sqlite3_bind_text(put, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_double(put, 3, double(number) / 7.0); break;
        default: sqlite3_bind_null(put, 3); break;
        }
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    if (size == 0)
        return 0;
    const std::string dir = fuzz::scratchDirectory() + "/store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/settings.db";
    if (data[0] % 2 == 0)
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    else
        writeRows(path, data + 1, size - 1);
    auto store = sl::SettingsStore::open(path);
    if (store) {
        (void)(*store)->getInt("SelectedCar");
        (void)(*store)->getString("lang");
        (*store)->setInt("Cash", 500);
    }
    return 0;
}
