#include "engine/storage/StoredSettings.h"

#include "StorageFixture.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <functional>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

// Keys as game code may produce them; SQL-looking text must be stored, not run.
const std::vector<std::string> OddKeys = {
    "0b7a3c6e-2f4d-4e1a-9c8b-5d6e7f8a9b0c",
    "it's \"quoted\"",
    "x'); DROP TABLE settings; --",
    "ключ 🔑 鍵",
    "",
    std::string("nul\0inside", 10),
    "nul",
};

TEST_F(StorageTest, EachKindRoundTripsAndASetReplacesTheKind) {
    StoredSettings settings(PathOf("settings.db"));
    ASSERT_TRUE(settings.IsPersistent());
    for (const std::string& key : OddKeys) {
        SCOPED_TRACE(key);
        settings.SetInt(key, INT_MIN);
        EXPECT_EQ(settings.GetInt(key, 5), INT_MIN);
        EXPECT_EQ(settings.GetFloat(key, 1.5f), 1.5f);  // another kind: the default
        EXPECT_EQ(settings.GetString(key, "d"), "d");

        settings.SetFloat(key, 0.1f);
        EXPECT_EQ(settings.GetFloat(key), 0.1f);  // float -> double -> float is exact
        EXPECT_EQ(settings.GetInt(key, -7), -7);

        const std::string value = "v'); DELETE FROM settings; -- " + key + std::string("\0end", 4);
        settings.SetString(key, value);
        EXPECT_EQ(settings.GetString(key), value);
        EXPECT_EQ(settings.GetInt(key, -7), -7);
    }
    settings.SetString("numeric text", "0042");  // stays text: the value column converts nothing
    EXPECT_EQ(settings.GetString("numeric text"), "0042");
    settings.SetFloat("infinity", INFINITY);
    settings.SetFloat("nan", NAN);
    EXPECT_EQ(settings.GetFloat("infinity"), INFINITY);
    EXPECT_TRUE(std::isnan(settings.GetFloat("nan")));
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

TEST_F(StorageTest, AbsentKeysGiveDefaultsAndDeletesRemove) {
    StoredSettings settings(PathOf("settings.db"));
    EXPECT_FALSE(settings.HasKey("absent"));
    EXPECT_EQ(settings.GetInt("absent", 3), 3);
    EXPECT_EQ(settings.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(settings.GetString("absent", "d"), "d");

    settings.SetString("empty", "");  // an entry, even though its text is empty
    EXPECT_TRUE(settings.HasKey("empty"));
    EXPECT_EQ(settings.GetString("empty", "d"), "");

    settings.SetInt("a", 1);
    settings.SetFloat("b", 2);
    settings.DeleteKey("a");
    settings.DeleteKey("never there");
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_TRUE(settings.HasKey("b"));
    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("b"));
    EXPECT_FALSE(settings.HasKey("empty"));
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

TEST_F(StorageTest, ValuesSurviveClosingAndReopening) {
    const std::string path = PathOf("deeper/folder/settings.db");  // folders are made
    {
        StoredSettings settings(path);
        for (size_t i = 0; i < OddKeys.size(); ++i) settings.SetString(OddKeys[i], "value " + std::to_string(i));
        settings.SetInt("int", 42);
        settings.SetFloat("float", -3.25f);
        settings.SetInt("deleted", 1);
        settings.DeleteKey("deleted");
    }
    // A short log stays beside the file for the next launch to append to.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);

    StoredSettings settings(path);
    EXPECT_TRUE(settings.IsPersistent());
    for (size_t i = 0; i < OddKeys.size(); ++i)
        EXPECT_EQ(settings.GetString(OddKeys[i]), "value " + std::to_string(i)) << OddKeys[i];
    EXPECT_EQ(settings.GetInt("int"), 42);
    EXPECT_EQ(settings.GetFloat("float"), -3.25f);
    EXPECT_FALSE(settings.HasKey("deleted"));
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

// A log grown past the bound is moved into the database file at close, so a launch never reads
// a long one at open; what it held is all there after.
TEST_F(StorageTest, ClosingALongLogCheckpointsIt) {
    const std::string path = PathOf("settings.db");
    const std::string value(3000, 'v');  // about a page a set
    const int count = StoredSettings::CloseCheckpointPages + 40;
    {
        StoredSettings settings(path);
        for (int i = 0; i < count; ++i) settings.SetString("long " + std::to_string(i), value + std::to_string(i));
        // SQLite's own checkpoint may have restarted the log, but not shortened its file.
        ASSERT_GT(fs::file_size(path + "-wal"), static_cast<std::uintmax_t>(StoredSettings::CloseCheckpointPages) * 4096u);
    }
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    StoredSettings settings(path);
    for (int i = 0; i < count; ++i) ASSERT_EQ(settings.GetString("long " + std::to_string(i)), value + std::to_string(i)) << i;
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

// A set of what is already stored writes nothing (so a run that changes nothing syncs nothing);
// any other kind or value, down to the sign of a zero, is written. Seen through the WAL, which a
// checkpoint empties and any commit grows.
TEST_F(StorageTest, ASetOfTheStoredKindAndValueWritesNothing) {
    using Set = std::function<void(StoredSettings&)>;
    using Check = std::function<bool(const StoredSettings&)>;
    struct Case {
        const char* name;
        Set first, second;
        bool written;
        Check holdsSecond;
    };
    const std::string nul("a\0b", 3);
    const std::vector<Case> cases = {
        {"same int", [](auto& s) { s.SetInt("k", 7); }, [](auto& s) { s.SetInt("k", 7); }, false,
         [](const auto& s) { return s.GetInt("k") == 7; }},
        {"other int", [](auto& s) { s.SetInt("k", 7); }, [](auto& s) { s.SetInt("k", 8); }, true,
         [](const auto& s) { return s.GetInt("k") == 8; }},
        {"absent, then int 0", [](auto&) {}, [](auto& s) { s.SetInt("k", 0); }, true,
         [](const auto& s) { return s.HasKey("k") && s.GetInt("k", 5) == 0; }},
        {"int, then the same number as a float", [](auto& s) { s.SetInt("k", 1); }, [](auto& s) { s.SetFloat("k", 1); },
         true, [](const auto& s) { return s.GetFloat("k") == 1 && s.GetInt("k", 5) == 5; }},
        {"same float", [](auto& s) { s.SetFloat("k", 0.1f); }, [](auto& s) { s.SetFloat("k", 0.1f); }, false,
         [](const auto& s) { return s.GetFloat("k") == 0.1f; }},
        {"0, then -0", [](auto& s) { s.SetFloat("k", 0.0f); }, [](auto& s) { s.SetFloat("k", -0.0f); }, true,
         [](const auto& s) { return std::signbit(s.GetFloat("k", 1)); }},
        {"NaN twice", [](auto& s) { s.SetFloat("k", NAN); }, [](auto& s) { s.SetFloat("k", NAN); }, false,
         [](const auto& s) { return std::isnan(s.GetFloat("k")); }},
        {"same string with a NUL", [&](auto& s) { s.SetString("k", nul); }, [&](auto& s) { s.SetString("k", nul); },
         false, [&](const auto& s) { return s.GetString("k") == nul; }},
        {"string differing after the NUL", [&](auto& s) { s.SetString("k", nul); },
         [](auto& s) { s.SetString("k", std::string("a\0c", 3)); }, true,
         [](const auto& s) { return s.GetString("k") == std::string("a\0c", 3); }},
        {"string, then a prefix of it", [](auto& s) { s.SetString("k", "ab"); }, [](auto& s) { s.SetString("k", "a"); },
         true, [](const auto& s) { return s.GetString("k") == "a"; }},
        {"empty string twice", [](auto& s) { s.SetString("k", ""); }, [](auto& s) { s.SetString("k", ""); }, false,
         [](const auto& s) { return s.HasKey("k") && s.GetString("k", "d").empty(); }},
        {"number text, then the number", [](auto& s) { s.SetString("k", "7"); }, [](auto& s) { s.SetInt("k", 7); },
         true, [](const auto& s) { return s.GetInt("k") == 7 && s.GetString("k", "d") == "d"; }},
    };
    const std::string path = PathOf("settings.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            StoredSettings settings(path);
            settings.DeleteAll();
            c.first(settings);
            settings.Checkpoint();
            ASSERT_EQ(fs::file_size(path + "-wal"), 0u);
            c.second(settings);
            EXPECT_EQ(fs::file_size(path + "-wal") > 0, c.written);
            EXPECT_TRUE(c.holdsSecond(settings));
        }
        StoredSettings reopened(path);  // and it is what the file holds
        EXPECT_TRUE(c.holdsSecond(reopened));
    }
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

// Entry i of the kill test: kinds in turn integer, float, string.
std::string KillKey(int i) { return fmt::format("{:08x}-4e1a-9c8b-kill", i); }

TEST_F(StorageTest, EverySetSurvivesTheProcessBeingKilled) {
    constexpr int Count = 200;
    const std::string path = PathOf("settings.db");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only uses the store, then waits to be killed.
        StoredSettings settings(path);
        for (int i = 0; i < Count; ++i) {
            if (i % 3 == 0) settings.SetInt(KillKey(i), i * 7 - 100);
            if (i % 3 == 1) settings.SetFloat(KillKey(i), static_cast<float>(i) * 0.25f);
            if (i % 3 == 2) settings.SetString(KillKey(i), fmt::format("value '{}'", i));
        }
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(got, 1);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    StoredSettings settings(path);
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        switch (i % 3) {
            case 0: EXPECT_EQ(settings.GetInt(KillKey(i), INT_MIN), i * 7 - 100); break;
            case 1: EXPECT_EQ(settings.GetFloat(KillKey(i), -1), static_cast<float>(i) * 0.25f); break;
            default: EXPECT_EQ(settings.GetString(KillKey(i)), fmt::format("value '{}'", i));
        }
    }
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

// --- Files that are not a usable settings database -----------------------------------------------

enum class Bad { RandomBytes, TruncatedDatabase, TextFile, OtherSchema };

// Makes the bad file's bytes with help of a scratch path in the test folder.
std::string MakeBadFile(Bad kind, const std::string& scratch) {
    switch (kind) {
        case Bad::RandomBytes: {
            std::string bytes(8192, '\0');
            unsigned state = 12345;
            for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
            return bytes;
        }
        case Bad::TruncatedDatabase: {
            {
                StoredSettings settings(scratch);
                for (int i = 0; i < 300; ++i) settings.SetString(KillKey(i), std::string(200, static_cast<char>('a' + i % 26)));
            }
            std::string bytes = ReadFile(scratch);
            bytes.resize(bytes.size() / 2);
            return bytes;
        }
        case Bad::TextFile: return "volume=0.5\nlevel=3\n";
        case Bad::OtherSchema: {
            sqlite3* db = nullptr;
            sqlite3_open(scratch.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 'b');",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
            return ReadFile(scratch);
        }
    }
    return {};
}

class CorruptFileTest : public StorageTest, public ::testing::WithParamInterface<Bad> {};

TEST_P(CorruptFileTest, IsSetAsideWithItsBytesAndANewStoreStarts) {
    const std::string path = PathOf("settings.db");
    const std::string bytes = MakeBadFile(GetParam(), PathOf("scratch.db"));
    ASSERT_FALSE(bytes.empty());

    // Twice, so the second file set aside (within the same second, likely) must not replace the first.
    std::vector<std::string> asides;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A bad file comes alone: the log the last round's store left would be read over it.
        WriteFile(path, bytes);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        m_Log.Clear();
        StoredSettings settings(path);

        // The file moved aside is the one new name (its -wal and -shm companions move with it).
        std::string aside;
        for (const std::string& name : Entries())
            if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm") &&
                std::find(asides.begin(), asides.end(), name) == asides.end()) {
                EXPECT_TRUE(aside.empty()) << aside << " and " << name;
                aside = name;
            }
        ASSERT_FALSE(aside.empty());
        asides.push_back(aside);
        EXPECT_TRUE(ReadFile(PathOf(aside)) == bytes);  // not EXPECT_EQ: the bytes make no readable message

        const auto errors = m_Log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(fmt::format("Stored settings file \"{}\" could not be read (", path), 0), 0u)
            << errors[0];
        EXPECT_TRUE(errors[0].ends_with(
            fmt::format("); it was moved to \"{}\" and a new one was started.", PathOf(aside))))
            << errors[0];

        EXPECT_TRUE(settings.IsPersistent());
        settings.SetInt("after", round);
        EXPECT_EQ(settings.GetInt("after", -1), round);
    }
    // The new store is a good database: it opens again without being set aside.
    m_Log.Clear();
    StoredSettings reopened(path);
    EXPECT_EQ(reopened.GetInt("after", -1), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Storage, CorruptFileTest,
                         ::testing::Values(Bad::RandomBytes, Bad::TruncatedDatabase, Bad::TextFile, Bad::OtherSchema),
                         [](const ::testing::TestParamInfo<Bad>& param) {
                             switch (param.param) {
                                 case Bad::RandomBytes: return "RandomBytes";
                                 case Bad::TruncatedDatabase: return "TruncatedDatabase";
                                 case Bad::TextFile: return "TextFile";
                                 case Bad::OtherSchema: return "OtherSchema";
                             }
                             return "Unknown";
                         });

TEST_F(StorageTest, AnUnwritableFolderFallsBackToMemory) {
    // Tests may run as root, so the folder is made impossible rather than forbidden: its parent is a file.
    WriteFile(PathOf("a-file"), "x");
    const std::string path = PathOf("a-file/sarvo/settings.db");
    StoredSettings settings(path);

    EXPECT_FALSE(settings.IsPersistent());
    EXPECT_EQ(settings.Path(), path);
    const auto errors = m_Log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("will not be saved"), std::string::npos) << errors[0];

    settings.SetString("key", "value");
    EXPECT_EQ(settings.GetString("key"), "value");
    EXPECT_EQ(ReadFile(PathOf("a-file")), "x");
}

TEST_F(StorageTest, AFailedWriteLogsTheKeyAndTheFileAndKeepsGoing) {
    const std::string path = PathOf("settings.db");
    StoredSettings settings(path);
    settings.SetInt("before", 1);
    {
        // A WAL frame is a page (4 KiB) plus a header, so no commit fits under 1 KiB.
        FileSizeLimit full(1024);
        settings.SetInt("it's full", 2);
    }
    EXPECT_TRUE(m_Log.ContainsFragment(LogLevel::Error, fmt::format("\"it's full\" in \"{}\"", path)));
    EXPECT_FALSE(settings.HasKey("it's full"));
    settings.SetInt("after", 3);
    EXPECT_EQ(settings.GetInt("before"), 1);
    EXPECT_EQ(settings.GetInt("after"), 3);
}

TEST_F(StorageTest, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    StoredSettings& builtIn = StoredSettings::Current();
    EXPECT_FALSE(builtIn.IsPersistent());
    builtIn.SetInt("k", 1);
    EXPECT_EQ(builtIn.GetInt("k"), 1);
    {
        StoredSettings mine(PathOf("settings.db"));
        StoredSettings::SetCurrent(&mine);
        EXPECT_EQ(&StoredSettings::Current(), &mine);
    }
    // A store that goes away stops being current.
    EXPECT_EQ(&StoredSettings::Current(), &builtIn);
    builtIn.DeleteAll();
}

}  // namespace
}  // namespace Engine::Testing
