/*
 * Runs FileUtils against real files in a temporary directory: how names resolve through the search
 * paths and their cache, where the writable path lies, and how whole files are read, written and
 * removed. FileUtils is a singleton holding the search paths, cache and writable path, so the
 * fixture destroys it before and after each test to keep that state from leaking. Tests of the
 * default writable path also swap environment variables, which a scoped helper puts back.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using eng::FileUtils;
using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;

// Sets (or, given nullopt, unsets) an environment variable while alive.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so it must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // Copied at once, since the setenv below may invalidate the pointer from getenv. A
        // variable that was not set leaves m_old without a value, which differs from one set to an
        // empty string.
        if (const char* old = getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Lists names directly inside dir, hidden ones included, so a leftover temporary file would show.
// The order is unspecified, which is harmless here as the callers expect at most one entry.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // A directory under the temporary one, with its trailing '/'.
    std::string makeDir(const std::string& name) {
        std::string dir = temp.file(name) + "/";
        // An ASSERT would not compile here, because it needs a function returning void.
        EXPECT_TRUE(FileUtils::createDirectory(dir));
        return dir;
    }

    TempDir temp;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsGetTrailingSlashesAndReAddingMoves) {
    // A missing slash is added, an existing one is not doubled, and the empty path is skipped.
    files->setSearchPaths({"/p/a", "/p/b/", "", "/abs/c"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/p/a/", "/p/b/", "/abs/c/"}));

    files->addSearchPath("/p/d");
    files->addSearchPath("/p/e/", true);
    files->addSearchPath("");
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{"/p/e/", "/p/a/", "/p/b/", "/abs/c/", "/p/d/"}));

    // Both are already listed with a slash, so they match and move instead of appearing twice: b
    // goes to the front, giving b, e, a, c, d, and then e goes to the back.
    files->addSearchPath("/p/b", true);
    files->addSearchPath("/p/e");
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{"/p/b/", "/p/a/", "/abs/c/", "/p/d/", "/p/e/"}));
}

// Full paths handed out must not depend on the working directory at the
// time they are used.
TEST_F(FileUtilsTest, RelativeSearchPathsAreMadeAbsolute) {
    std::string cwd = std::filesystem::current_path().string();
    files->setSearchPaths({"rel"});
    files->addSearchPath("front", true);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{cwd + "/front/", cwd + "/rel/"}));
}

// Names resolve to the first search path holding a regular file of that name.
TEST_F(FileUtilsTest, RelativeNamesResolveInSearchOrder) {
    std::string first = makeDir("first");
    std::string second = makeDir("second");
    makeDir("second/sub");
    writeFile(first + "both.txt", "1");
    writeFile(second + "both.txt", "2");
    writeFile(second + "only-second.txt", "2");
    writeFile(second + "sub/nested.txt", "2");
    files->setSearchPaths({first, second});

    // An empty expected path stands for "not found", and isFileExist has to agree with it.
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.txt", first + "both.txt"},
        {"only-second.txt", second + "only-second.txt"},
        {"sub/nested.txt", second + "sub/nested.txt"},
        {"missing.txt", ""},
        {"sub", ""}, // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAreReturnedAsGiven) {
    std::string present = temp.file("present.txt");
    writeFile(present, "x");
    std::string missing = temp.file("missing.txt");
    files->setSearchPaths({makeDir("assets")});

    EXPECT_EQ(files->fullPathForFilename(present), present);
    // Unlike a missing relative name, which gives an empty string, a missing absolute path comes
    // back unchanged. A non-empty result is therefore no proof that the file exists.
    EXPECT_EQ(files->fullPathForFilename(missing), missing);
    EXPECT_TRUE(files->isFileExist(present));
    EXPECT_FALSE(files->isFileExist(missing));
}

// Every way the answer can change forgets earlier lookups.
TEST_F(FileUtilsTest, CachedLookupsAreForgottenWhenTheyMayBeStale) {
    std::string first = makeDir("first");
    std::string second = makeDir("second");
    std::string third = makeDir("third");
    writeFile(second + "late.txt", "2");
    files->setSearchPaths({first, second});
    // This lookup also fills the cache with the copy in second, which the following steps must not
    // get back.
    ASSERT_EQ(files->fullPathForFilename("late.txt"), second + "late.txt");

    writeFile(first + "late.txt", "1");
    // The list is the same as before, yet setting it still has to drop the cached answer.
    files->setSearchPaths({first, second});
    EXPECT_EQ(files->fullPathForFilename("late.txt"), first + "late.txt");

    writeFile(third + "late.txt", "3");
    files->addSearchPath(third, true);
    EXPECT_EQ(files->fullPathForFilename("late.txt"), third + "late.txt");

    EXPECT_TRUE(files->removeFile(third + "late.txt"));
    EXPECT_EQ(files->fullPathForFilename("late.txt"), first + "late.txt");

    // Deleted behind the back of FileUtils, which cannot notice it, so the cache has to be purged
    // by hand.
    ASSERT_EQ(unlink((first + "late.txt").c_str()), 0);
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("late.txt"), second + "late.txt");
}

TEST_F(FileUtilsTest, SetWritablePathCreatesMissingParents) {
    std::string dir = temp.file("w/x/y");
    ASSERT_TRUE(files->setWritablePath(dir));
    EXPECT_EQ(files->getWritablePath(), dir + "/");
    EXPECT_TRUE(FileUtils::isDirectoryExist(dir));

    // A plain file where a parent directory is needed makes creation fail. Neither failed call may
    // disturb the writable path set earlier.
    std::string blocker = temp.file("plain-file");
    writeFile(blocker, "x");
    EXPECT_FALSE(files->setWritablePath(blocker + "/below"));
    EXPECT_FALSE(files->setWritablePath(""));
    EXPECT_EQ(files->getWritablePath(), dir + "/");
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgThenHome) {
    std::string xdg = temp.file("xdg");
    std::string home = temp.file("home");
    // No value means the variable is unset, an empty string that it is set but empty. Both fall
    // back to HOME, as does a relative path.
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    } cases[] = {
        {"xdg set", xdg, xdg + "/mobrel/"},
        {"xdg unset", std::nullopt, home + "/.local/share/mobrel/"},
        {"xdg empty", std::string(), home + "/.local/share/mobrel/"},
        {"xdg relative", std::string("relative/data"), home + "/.local/share/mobrel/"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        // The default is worked out for a new instance, so one is made under each case's
        // environment. The fixture's files pointer dangles from here on and is not used in this
        // test.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected);
        // Nothing in the test makes these directories, so asking for the path must have created
        // them with their parents.
        EXPECT_TRUE(FileUtils::isDirectoryExist(c.expected));
    }
}

TEST_F(FileUtilsTest, CreateDirectoryTellsWhetherTheDirectoryExistsAfterwards) {
    writeFile(temp.file("plain-file"), "x");
    makeDir("existing");
    // The flag is both the expected return value and the state afterwards: a directory that was
    // there already counts as success, a plain file in its place does not.
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {temp.file("new/with/parents"), true},  {temp.file("trailing/slash/"), true},
        {temp.file("existing"), true},          {temp.file("plain-file"), false},
        {temp.file("plain-file/below"), false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtils::createDirectory(c.path), c.exists);
        EXPECT_EQ(FileUtils::isDirectoryExist(c.path), c.exists);
    }
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    std::string assets = makeDir("assets");
    // The length is given because construction from a plain literal would stop at the first zero
    // byte. The zeros at both ends and the byte 377 catch reads that treat the data as text.
    const std::string binary("\0\1\377abc\0", 7);
    writeFile(assets + "binary.bin", binary);
    writeFile(assets + "empty.txt", "");
    makeDir("assets/folder");
    files->setSearchPaths({assets});

    eng::Data data = files->getDataFromFile("binary.bin");
    ASSERT_FALSE(data.isNull());
    ASSERT_EQ(data.size(), binary.size());
    EXPECT_EQ(memcmp(data.bytes(), binary.data(), binary.size()), 0);
    EXPECT_EQ(files->getStringFromFile("binary.bin"), binary);
    EXPECT_EQ(files->getStringFromFile(assets + "binary.bin"), binary);

    // An empty file gives data that is not null but has size 0, while a failed read gives null.
    // The string version returns an empty string for both, so only getDataFromFile tells them
    // apart.
    eng::Data empty = files->getDataFromFile("empty.txt");
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.size(), 0u);

    for (const char* unreadable : {"missing.txt", "folder"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_TRUE(files->getDataFromFile(unreadable).isNull());
        EXPECT_EQ(files->getStringFromFile(unreadable), "");
    }
}

TEST_F(FileUtilsTest, DataMovesItsBufferAlong) {
    std::string path = temp.file("data.bin");
    writeFile(path, "abc");
    eng::Data first = files->getDataFromFile(path);
    // Taken before the move, so that equal addresses afterwards prove the buffer changed hands and
    // was not copied.
    const unsigned char* bytes = first.bytes();

    eng::Data second(std::move(first));
    EXPECT_EQ(second.bytes(), bytes);
    EXPECT_EQ(second.size(), 3u);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(first.size(), 0u);
}

TEST_F(FileUtilsTest, WriteStringToFileReplacesWholeFilesAndLeavesNoTemporaries) {
    std::string dir = makeDir("out");
    std::string path = dir + "settings.txt";
    const std::string binary("x\0y", 3);

    // The first text is longer than the second, so any bytes left over from it would show in the
    // comparison.
    ASSERT_TRUE(FileUtils::writeStringToFile("first version, rather long", path));
    ASSERT_TRUE(FileUtils::writeStringToFile(binary, path));
    EXPECT_EQ(readFile(path), binary);
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"settings.txt"});
}

TEST_F(FileUtilsTest, FailedWritesLeaveTheDirectoryAsItWas) {
    std::string dir = makeDir("out");
    makeDir("out/occupied");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing directory", dir + "missing/file.txt"},
        {"target is a directory", dir + "occupied"},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileUtils::writeStringToFile("text", c.path));
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"occupied"});
        // A write aimed at a directory must not drop a file inside it either.
        EXPECT_TRUE(entriesOf(dir + "occupied").empty());
    }
}

TEST_F(FileUtilsTest, RemoveFileDeletesOnlyFiles) {
    std::string path = temp.file("doomed.txt");
    writeFile(path, "x");
    std::string dir = makeDir("kept");

    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
    // The file is already gone, so removing it again reports failure.
    EXPECT_FALSE(files->removeFile(path));
    EXPECT_FALSE(files->removeFile(dir));
    EXPECT_TRUE(FileUtils::isDirectoryExist(dir));
}

} // namespace
