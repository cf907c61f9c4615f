/*
 * Checks that WriteFileAtomically either replaces a file whole or leaves the old one as it was,
 * and how DefaultDataDirectory chooses a folder from the environment. The write tests list the
 * fixture's temporary folder afterwards to show that no extra file stays behind.
 */
#include "engine/storage/SafeFile.h"

#include "StorageFixture.h"

#include <sys/stat.h>

#include <optional>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

TEST_F(StorageTest, WriteFileAtomicallyWritesAndReplaces) {
    const std::string path = PathOf("record.txt");
    std::string error;
    // The length is given because the text holds a NUL: 5 + 1 + 4 = 10 bytes, where a plain
    // literal would stop after "first".
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first\0line", 10), &error)) << error;
    EXPECT_EQ(ReadFile(path), std::string("first\0line", 10));

    // Owner-only access differs from the usual mode of a new file, so the check below shows that a
    // replacement keeps the old file's permissions.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path, "2", &error)) << error;
    EXPECT_EQ(ReadFile(path), "2");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(), std::vector<std::string>{"record.txt"});  // no temporary file left
}

TEST_F(StorageTest, WriteFileAtomicallyLeavesTheOldFileWhenItFails) {
    std::string error;
    const std::string missing = PathOf("missing/record.txt");
    EXPECT_FALSE(WriteFileAtomically(missing, "new", &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_TRUE(Entries().empty());

    const std::string path = PathOf("record.txt");
    const std::string old(600, 'o');
    ASSERT_TRUE(WriteFileAtomically(path, old));
    {
        // The old 600 bytes are already stored, and the new 5000 pass the limit of 1000, so the
        // write itself fails. The scope lifts this process-wide limit before the checks.
        FileSizeLimit full(1000);
        EXPECT_FALSE(WriteFileAtomically(path, std::string(5000, 'n'), &error));
    }
    EXPECT_NE(error.find("write failed"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"record.txt"});
}

TEST(DefaultDataDirectory, PrefersXdgThenHomeThenTheWorkingFolder) {
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        // The value is copied because later setenv calls may invalidate the pointer from getenv.
        // An unset variable is kept as nullopt, apart from an empty one, so it can be unset again
        // at the end.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }

    setenv("XDG_DATA_HOME", "/data/", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(DefaultDataDirectory(), "/data/sarvo");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(DefaultDataDirectory(), "/home/p/.local/share/sarvo");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataDirectory(), "/home/p/.local/share/sarvo");
    unsetenv("HOME");
    EXPECT_EQ(DefaultDataDirectory(), "./sarvo-data");

    for (const Saved& s : saved)
        if (s.value) setenv(s.name.c_str(), s.value->c_str(), 1);
        else unsetenv(s.name.c_str());
}

}  // namespace
}  // namespace Engine::Testing
