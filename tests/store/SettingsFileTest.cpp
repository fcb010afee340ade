// The file behind the store: persistence, damaged and unwritable files, and a writer killed mid-write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using sl::SettingsStore;
using sl::test::readBytes;
using sl::test::TempDir;
using sl::test::writeBytes;

std::unique_ptr<SettingsStore> openOrFail(const std::string& path) {
    auto opened = SettingsStore::open(path);
    EXPECT_TRUE(opened.ok()) << opened.error();
    return opened.ok() ? std::move(*opened) : SettingsStore::inMemory();
}

void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// "k<n>", built without operator+ on a temporary (GCC 12 warns falsely about that under -O2).
std::string numberedKey(int32_t n) {
    std::string key = "k";
    key += std::to_string(n);
    return key;
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// The files in `dir` whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a forked child and returns what it returned ("" for success). The child never returns into
// the test runner; it exits after writing its answer to a pipe.
std::string runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string answer = body();
        const ssize_t written = write(fds[1], answer.data(), answer.size());
        _exit(written == ssize_t(answer.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string answer;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        answer.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended abnormally: " + answer;
    return answer;
}

TEST(SettingsFile, MakesItsDirectoryAndKeepsTheJournalShort) {
    TempDir dir;
    const std::string path = dir.file("player/data/settings.db");
    {
        auto store = openOrFail(path);
        EXPECT_EQ(store->path(), path);
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(store->setInt("Cash", i * 500));
        store->checkpoint(); // as at a scene load
        EXPECT_EQ(fs::file_size(path + "-wal"), 0u) << "the checkpoint folds the journal into the file";
        ASSERT_TRUE(store->setString("lang", "en"));
        EXPECT_GT(fs::file_size(path + "-wal"), 0u) << "a write is in the file's journal when it returns";

        // Without scene loads the store folds the journal itself at 4 MiB (about a thousand one-page writes).
        for (int i = 0; i < 2500; ++i)
            ASSERT_TRUE(store->setInt("RateCont", i));
        EXPECT_LT(fs::file_size(path + "-wal"), uintmax_t(5) << 20);
    }
    auto store = openOrFail(path);
    EXPECT_EQ(store->getInt("Cash"), 299 * 500);
    EXPECT_EQ(store->getString("lang"), "en");
    EXPECT_EQ(store->getInt("RateCont"), 2499);
}

TEST(SettingsFile, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> damage;
        const char* reason; // in the log line
    } cases[] = {
        {"random bytes, with a journal beside them",
         [](const std::string& path) {
             writeBytes(path, randomBytes(8192, 1));
             writeBytes(path + "-wal", randomBytes(4096, 2));
         },
         "not a database"},
        {"another program's database",
         [](const std::string& path) { execSql(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
         "without a settings table"},
        {"a settings table of another layout",
         [](const std::string& path) { execSql(path, "CREATE TABLE settings (name TEXT, number INTEGER)"); },
         "another layout"},
        {"a store whose table page is overwritten",
         [](const std::string& path) {
             {
                 auto store = openOrFail(path);
                 for (int i = 0; i < 20; ++i)
                     store->setInt("Vide" + std::to_string(i), i);
             }
             std::string bytes = readBytes(path);
             ASSERT_GE(bytes.size(), 8192u);
             bytes.replace(4096, 4096, randomBytes(4096, 3)); // page 2 holds the settings table
             writeBytes(path, bytes);
         },
         "integrity check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.db");
        c.damage(path);
        const std::string damagedBytes = readBytes(path);
        const std::string damagedWal = fs::exists(path + "-wal") ? readBytes(path + "-wal") : "";
        {
            sl::LogCapture log;
            auto store = openOrFail(path);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, sl::LogLevel::Warning);
            EXPECT_TRUE(log.contains(path, "store"));
            EXPECT_TRUE(log.contains(c.reason, "store")) << log.lines()[0].text;
            EXPECT_FALSE(store->hasKey("Vide3"));
            EXPECT_TRUE(store->setInt("Cash", 500));
        }
        const auto aside = filesStartingWith(dir.path(), "settings.db.damaged-");
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(readBytes(dir.file(aside[0])) == damagedBytes) << "the damaged file is kept as it was";
        if (!damagedWal.empty()) {
            ASSERT_TRUE(fs::exists(dir.file(aside[0] + "-wal")));
            EXPECT_TRUE(readBytes(dir.file(aside[0] + "-wal")) == damagedWal) << "its journal moves with it";
        }

        sl::LogCapture log;
        auto store = openOrFail(path);
        EXPECT_EQ(store->getInt("Cash"), 500);
        EXPECT_TRUE(log.lines().empty()) << "the fresh file is sound";
    }
}

TEST(SettingsFile, RowsThatAreNoSettingAreLeftOut) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    openOrFail(path)->setInt("Cash", 700);
    execSql(path, "INSERT INTO settings VALUES (CAST('Huge' AS BLOB), 0, 5000000000),"
                  " (CAST('Odd' AS BLOB), 7, 1), (CAST('Real' AS BLOB), 0, 1.5)");
    sl::LogCapture log;
    auto store = openOrFail(path);
    EXPECT_EQ(store->getInt("Cash"), 700);
    for (const char* key : {"Huge", "Odd", "Real"}) {
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_TRUE(log.contains(std::string("\"") + key + "\"", "store")) << key;
    }
}

TEST(SettingsFile, PathThatCannotHoldAFileIsAnError) {
    TempDir dir;
    writeBytes(dir.file("plain"), "a file, not a directory");
    auto opened = SettingsStore::open(dir.file("plain/settings.db"));
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find(dir.file("plain/settings.db")), std::string::npos) << opened.error();
}

// The directory is made unwritable for real: a root test process drops its effective user id to "nobody"
// (root ignores file modes), any other user takes the write bits away. SQLite then meets a write-protected
// file in a directory where it cannot make its journal, as on a read-only data directory.
TEST(SettingsFile, UnwritableDirectoryKeepsChangesInMemoryUntilTheFileCanBeWritten) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    openOrFail(path)->setInt("Cash", 100);

    const std::string answer = runInChild([&]() -> std::string {
        const bool root = geteuid() == 0;
        auto dropWrite = [&] {
            if (root)
                return setegid(65534) == 0 && seteuid(65534) == 0;
            return chmod(dir.path().c_str(), 0555) == 0 && chmod(path.c_str(), 0444) == 0;
        };
        auto regainWrite = [&] {
            if (root)
                return seteuid(0) == 0 && setegid(0) == 0;
            return chmod(dir.path().c_str(), 0755) == 0 && chmod(path.c_str(), 0644) == 0;
        };
        if (!dropWrite())
            return "skip: cannot take write access away";
        const int probe = ::open(dir.file("probe").c_str(), O_CREAT | O_WRONLY, 0644);
        if (probe >= 0) {
            close(probe);
            return "skip: the directory is still writable";
        }
        {
            sl::LogCapture log;
            auto opened = SettingsStore::open(path);
            if (!opened)
                return "open failed: " + opened.error();
            SettingsStore& store = **opened;
            if (store.getInt("Cash") != 100)
                return "the file's values are not read";
            if (store.setInt("Cash", 150) || store.setString("lang", "en") || store.setInt("Cash", 200))
                return "a write that cannot reach the file reports success";
            if (store.getInt("Cash") != 200 || store.getString("lang") != "en")
                return "a failed write is not kept in memory";
            int errors = 0;
            for (const auto& line : log.lines())
                errors += line.level == sl::LogLevel::Error && line.category == "store";
            if (errors != 1 || !log.contains(path, "store"))
                return "expected one error line naming the file, got " + std::to_string(errors);

            if (!regainWrite())
                return "cannot give write access back";
            if (!store.setInt("T_Levels", 3))
                return "the write after the directory became writable failed";
            if (!log.contains("written again", "store"))
                return "no log line says the file is written again";
        }
        auto reopened = SettingsStore::open(path);
        if (!reopened)
            return "reopen failed: " + reopened.error();
        if ((*reopened)->getInt("Cash") != 200 || (*reopened)->getString("lang") != "en" ||
            (*reopened)->getInt("T_Levels") != 3)
            return "the changes kept in memory did not all reach the file";
        return "";
    });
    if (answer.rfind("skip:", 0) == 0)
        GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "");
}

// A writer killed with SIGKILL in the middle of its writes (and checkpoints) loses no write that returned.
TEST(SettingsFile, EveryReturnedWriteSurvivesSigkill) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto opened = SettingsStore::open(path);
        if (!opened)
            _exit(2);
        for (int32_t i = 0;; ++i) {
            const bool written = (*opened)->setInt(numberedKey(i), i) && (*opened)->setInt("last", i);
            if (written && write(fds[1], &i, sizeof i) != sizeof i)
                _exit(3);
            if (i % 97 == 96)
                (*opened)->checkpoint();
        }
    }
    close(fds[1]);
    std::vector<int32_t> reported;
    int32_t i = 0;
    while (reported.size() < 3000 && read(fds[0], &i, sizeof i) == sizeof i)
        reported.push_back(i);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &i, sizeof i) == sizeof i) // reports sent before the kill
        reported.push_back(i);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";
    ASSERT_GE(reported.size(), 3000u);

    auto store = openOrFail(path);
    int missing = 0;
    for (int32_t k : reported)
        missing += store->getInt(numberedKey(k), -1) != k;
    EXPECT_EQ(missing, 0) << "of " << reported.size() << " reported writes";
    EXPECT_GE(store->getInt("last"), reported.back());
}

} // namespace

namespace {

// Takes write access to `dir` away for the calling (forked) process and gives it back; see the test above.
struct WriteAccess {
    std::string dir;
    bool drop() const {
        if (geteuid() == 0)
            return setegid(65534) == 0 && seteuid(65534) == 0;
        bool ok = chmod(dir.c_str(), 0555) == 0;
        for (const auto& entry : fs::directory_iterator(dir))
            ok = chmod(entry.path().c_str(), 0444) == 0 && ok;
        return ok;
    }
    bool regain() const {
        if (getuid() == 0)
            return seteuid(0) == 0 && setegid(0) == 0;
        bool ok = chmod(dir.c_str(), 0755) == 0;
        for (const auto& entry : fs::directory_iterator(dir))
            ok = chmod(entry.path().c_str(), 0644) == 0 && ok;
        return ok;
    }
    bool reallyDropped() const {
        const int probe = ::open((dir + "/probe").c_str(), O_CREAT | O_WRONLY, 0644);
        if (probe < 0)
            return true;
        close(probe);
        return false;
    }
};

// A store left as a killed game leaves it: the file and its journal (-wal) copied while the store was open,
// without the journal's index (-shm), which a restart or a copy of the data directory does not keep.
// `checkpointFirst`: SelectedCar 3 is folded into the file before the newer values go to the journal;
// otherwise the file holds nothing but its header and every setting, the table too, is in the journal.
void makeJournalledStore(const std::string& path, bool checkpointFirst) {
    TempDir scratch;
    const std::string live = scratch.file("settings.db");
    auto store = openOrFail(live);
    if (checkpointFirst) {
        store->setInt("SelectedCar", 3);
        store->checkpoint();
    }
    store->setInt("SelectedCar", 7);
    store->setInt("Cash", 5000);
    fs::copy_file(live, path, fs::copy_options::overwrite_existing);
    fs::copy_file(live + "-wal", path + "-wal", fs::copy_options::overwrite_existing);
}

std::string expectSettings(SettingsStore& store, int32_t selectedCar, int32_t cash, int32_t levels) {
    if (store.getInt("SelectedCar") != selectedCar || store.getInt("Cash") != cash ||
        store.getInt("T_Levels") != levels)
        return "read SelectedCar " + std::to_string(store.getInt("SelectedCar")) + ", Cash " +
               std::to_string(store.getInt("Cash")) + ", T_Levels " + std::to_string(store.getInt("T_Levels")) +
               "; expected " + std::to_string(selectedCar) + ", " + std::to_string(cash) + ", " +
               std::to_string(levels);
    return "";
}

} // namespace

// A read-only start reads what was committed, journal included; when the journal cannot be read it says so,
// and in no case does the memory copy go over newer settings once the file can be written again.
TEST(SettingsFile, ReadOnlyStartReadsTheJournalAndNeverWritesAnOlderStateOverIt) {
    const struct {
        const char* name;
        bool checkpointFirst;
        bool journalUnreadable; // no private place to read the journal in: the start reads the file alone
    } cases[] = {
        {"every setting in the journal", false, false},
        {"older values in the file, newer in the journal", true, false},
        {"journal that cannot be read", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.db");
        makeJournalledStore(path, c.checkpointFirst);
        ASSERT_FALSE(fs::exists(path + "-shm"));
        const std::string answer = runInChild([&]() -> std::string {
            const WriteAccess access{dir.path()};
            if (!access.drop() || !access.reallyDropped())
                return "skip: cannot take write access away";
            if (c.journalUnreadable)
                setenv("TMPDIR", path.c_str(), 1); // a file, not a directory
            {
                sl::LogCapture log;
                auto opened = SettingsStore::open(path);
                if (!opened)
                    return "open failed: " + opened.error();
                SettingsStore& store = **opened;
                if (c.journalUnreadable) {
                    if (!log.contains("journal", "store") || !log.contains("may be older", "store"))
                        return "the log does not say the journal was left unread";
                } else {
                    if (std::string wrong = expectSettings(store, 7, 5000, 0); !wrong.empty())
                        return "read-only start: " + wrong;
                    if (log.contains("may be older", "store"))
                        return "the log says the settings may be stale although the journal was read";
                }
                store.setInt("Cash", 5100); // a change made while the file cannot be written
                log.clear();
                if (!access.regain())
                    return "cannot give write access back";
                if (!store.setInt("T_Levels", 3))
                    return "the write after the directory became writable failed";
                if (!log.contains("written again", "store"))
                    return "no log line says the file is written again";
                if (c.journalUnreadable && !log.contains("newer", "store"))
                    return "the log does not say newer settings were found in the file";
                if (std::string wrong = expectSettings(store, 7, 5100, 3); !wrong.empty())
                    return "memory after the file became writable: " + wrong;
            }
            auto reopened = SettingsStore::open(path);
            if (!reopened)
                return "reopen failed: " + reopened.error();
            if (std::string wrong = expectSettings(**reopened, 7, 5100, 3); !wrong.empty())
                return "the file afterwards: " + wrong;
            return "";
        });
        if (answer.rfind("skip:", 0) == 0)
            GTEST_SKIP() << answer;
        EXPECT_EQ(answer, "");
    }
}

// A journal whose file is gone (deleted by hand, lost in a copy) is read when it holds the whole store, and is
// kept beside the new file in any case, with a log line that says which of the two happened.
TEST(SettingsFile, JournalWithoutItsFileIsReadWhenItCanBeAndKept) {
    for (const bool wholeStoreInJournal : {true, false}) {
        SCOPED_TRACE(wholeStoreInJournal ? "the journal holds the whole store" : "the journal holds changes only");
        TempDir dir;
        const std::string path = dir.file("settings.db");
        makeJournalledStore(path, !wholeStoreInJournal);
        fs::remove(path);
        const std::string journal = readBytes(path + "-wal");
        {
            sl::LogCapture log;
            auto store = openOrFail(path);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, sl::LogLevel::Warning);
            EXPECT_TRUE(log.contains(path + "-wal", "store")) << log.lines()[0].text;
            if (wholeStoreInJournal) {
                EXPECT_TRUE(log.contains("read 2 settings from it", "store")) << log.lines()[0].text;
                EXPECT_EQ(store->getInt("SelectedCar"), 7);
                EXPECT_EQ(store->getInt("Cash"), 5000);
            } else {
                EXPECT_TRUE(log.contains("cannot be read without it", "store")) << log.lines()[0].text;
                EXPECT_FALSE(store->hasKey("Cash"));
            }
        }
        const auto kept = filesStartingWith(dir.path(), "settings.db-wal.orphan-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(readBytes(dir.file(kept[0])) == journal) << "the journal is kept as it was found";
        auto reopened = openOrFail(path);
        EXPECT_EQ(reopened->getInt("Cash"), wholeStoreInJournal ? 5000 : 0) << "what was read is in the new file";
    }
}
