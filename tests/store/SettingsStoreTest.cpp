// Behaviour every settings store shares, run on the in-memory store and on the file store (which is reopened
// where the test asks, so values must also come back from the file).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "TempDir.h"
#include "engine/store/SettingsStore.h"

namespace {

using sl::SettingsStore;

// Runs each test once per parameter, "memory" or "file". SetUp goes through the same reopen() that
// tests call later, so the store is ready when the body starts, and a later call makes the file
// store read its values back from the file.
class EveryStore : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { reopen(); }

    // Closes and opens the file store again; the in-memory store stays as it is.
    void reopen() {
        if (GetParam() == "memory") {
            if (!store)
                store = SettingsStore::inMemory();
            return;
        }
        // The old store has to be gone before the same file is opened again, so that nothing it
        // still holds can answer the reads that follow.
        store.reset();
        auto opened = SettingsStore::open(dir.file("settings.db"));
        ASSERT_TRUE(opened.ok()) << opened.error();
        store = std::move(*opened);
    }

    // Declared before store and so destroyed after it: the store is closed before its directory is
    // removed.
    sl::test::TempDir dir;
    std::unique_ptr<SettingsStore> store;
};

TEST_P(EveryStore, AbsentKeysReadAsDefaultsAndKeysAreCaseSensitive) {
    EXPECT_EQ(store->getInt("Cash"), 0);
    EXPECT_EQ(store->getInt("T_Levels", 1), 1);
    EXPECT_EQ(store->getString("lang"), "");
    EXPECT_FALSE(store->hasKey("Cash"));

    EXPECT_TRUE(store->setInt("music", 1));
    EXPECT_FALSE(store->hasKey("Music"));
    EXPECT_EQ(store->getInt("Music", 5), 5);
    // Zero is also what getInt gives for an absent key when no default is passed, so the read
    // after reopen() passes 7 to tell a stored 0 from a missing one.
    EXPECT_TRUE(store->setInt("Music", 0));
    EXPECT_TRUE(store->setInt("T_Levels", 16));
    EXPECT_TRUE(store->setInt("Cash", std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(store->setInt("RateCont", std::numeric_limits<int32_t>::max()));
    reopen();
    EXPECT_EQ(store->getInt("music", 7), 1) << "a stored value wins over the default";
    EXPECT_EQ(store->getInt("Music", 7), 0);
    EXPECT_EQ(store->getInt("T_Levels", 1), 16);
    EXPECT_EQ(store->getInt("Cash"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("RateCont"), std::numeric_limits<int32_t>::max());
}

TEST_P(EveryStore, OneKeyHoldsOneValueOfEitherKind) {
    EXPECT_TRUE(store->setString("lang", "zh"));
    EXPECT_EQ(store->getInt("lang", 5), 5) << "an integer read of a string yields the default";
    EXPECT_TRUE(store->hasKey("lang"));

    EXPECT_TRUE(store->setInt("lang", 3));
    EXPECT_EQ(store->getString("lang"), "") << "a string read of an integer yields the empty string";
    reopen();
    EXPECT_EQ(store->getInt("lang"), 3);

    EXPECT_TRUE(store->setString("lang", "en"));
    reopen();
    EXPECT_EQ(store->getString("lang"), "en");
    EXPECT_EQ(store->getInt("lang", -1), -1);
}

TEST_P(EveryStore, DeleteAllLeavesAFreshStore) {
    store->setInt("Cash", 1500);
    store->setString("lang", "zh");
    store->setInt("T_Levels", 4);
    EXPECT_TRUE(store->deleteAll());
    EXPECT_FALSE(store->hasKey("Cash"));
    EXPECT_EQ(store->getString("lang"), "");
    EXPECT_TRUE(store->setString("lang", "zh")); // what the data-reset button does next
    // Only the value written since deleteAll may come back now, which shows that the deletion
    // reached the file too.
    reopen();
    EXPECT_FALSE(store->hasKey("Cash"));
    EXPECT_EQ(store->getInt("T_Levels", 1), 1);
    EXPECT_EQ(store->getString("lang"), "zh");
}

TEST_P(EveryStore, AnyBytesInKeysAndValuesComeBackExactly) {
    using namespace std::string_literals;
    // The s suffix keeps the full length: "a\0b"s is three bytes, while a plain literal would stop
    // at its first NUL and become "a".
    const struct {
        std::string key;
        std::string value;
    } cases[] = {
        {"a\0b"s, "x\0y\0"s},               // NULs inside: "a" below is another key
        {"a", "plain"},
        {"音乐", "🚗 Zürich 中文"},          // any UTF-8
        {"", ""},                            // the empty key and the empty string
        {"\xff\xfe\x01"s, "\x80\xc0 not UTF-8"s},
    };
    // All pairs are written before the first is read, so keys cut at a NUL would collide: "a\0b"
    // would then read back as "plain".
    for (const auto& c : cases)
        EXPECT_TRUE(store->setString(c.key, c.value));
    reopen();
    for (const auto& c : cases) {
        // getString gives an empty string for an absent key as well, so only hasKey proves that
        // the pair with the empty value was stored.
        EXPECT_TRUE(store->hasKey(c.key)) << c.value;
        EXPECT_EQ(store->getString(c.key), c.value);
    }
    EXPECT_FALSE(store->hasKey("a\0"s));
}

INSTANTIATE_TEST_SUITE_P(Store, EveryStore, ::testing::Values("memory", "file"),
                         [](const auto& p) { return p.param; });

} // namespace
