// mobrel-pack on trees it cannot wholly take: every entry it cannot read,
// list or write is one line with the system's reason, the rest of the tree is
// still done, and the exit status is 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "Classes/PackedData.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;
using testing::HasSubstr;

struct PackResult {
    int status;
    std::string err;
};

PackResult RunPack(const std::vector<std::string>& args) {
    mobrel_test::ProgramProcess pack(MOBREL_PACK, args);
    int status = pack.waitExit();
    return {status, pack.err()};
}

std::string Packed(const std::string& name, const std::string& content) {
    return encodeFileData(name.c_str(), content, false);
}

std::string Plain(const std::string&, const std::string& content) { return content; }

// pack and unpack walk a tree the same way; they differ in what goes in and
// what comes out.
struct Command {
    const char* name;
    std::string (*input)(const std::string& name, const std::string& content);
    std::string (*output)(const std::string& name, const std::string& content);
};

const Command kCommands[] = {{"pack", Plain, Packed}, {"unpack", Packed, Plain}};

void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

class TreeTest : public testing::TestWithParam<Command> {
protected:
    std::string Src(const std::string& name = "") const {
        return dir.file("src") + (name.empty() ? "" : "/" + name);
    }
    std::string Out(const std::string& name) const { return dir.file("out/" + name); }

    void SetUp() override {
        ASSERT_EQ(mkdir(Src().c_str(), 0700), 0);
        ASSERT_EQ(mkdir(Src("lib").c_str(), 0700), 0);
    }

    // A file the command can take, written as the command wants its input.
    void AddFile(const std::string& name, const std::string& content) {
        writeFile(Src(name), GetParam().input(name, content));
    }
    // The file the command made of name, which must be what it should be.
    void ExpectDone(const std::string& name, const std::string& content) {
        EXPECT_EQ(readFile(Out(name)), GetParam().output(name, content)) << name;
    }

    PackResult RunOnTree() { return RunPack({GetParam().name, Src(), dir.file("out")}); }

    TempDir dir;
};

// Each entry it cannot take is one line naming it and why, and the tree's
// other files are still done. A FIFO must not make it wait for a writer, and
// a symlink back up the tree must not make it walk for ever; a symlink to a
// directory is followed, keyed by the path through the link.
TEST_P(TreeTest, ReportsEveryEntryItCannotTakeAndDoesTheRest) {
    AddFile("main.lua", "print('main')");
    AddFile("lib/util.lua", "return {}");
    ASSERT_EQ(symlink("gone.lua", Src("old.lua").c_str()), 0);
    ASSERT_EQ(symlink("loop.lua", Src("loop.lua").c_str()), 0);
    ASSERT_EQ(mkfifo(Src("pipe.lua").c_str(), 0600), 0);
    ASSERT_EQ(symlink("..", Src("lib/up").c_str()), 0);
    ASSERT_EQ(symlink("lib", Src("shared").c_str()), 0);

    PackResult run = RunOnTree();

    EXPECT_EQ(run.status, 1) << run.err;
    for (const std::string& line : {
             "cannot list '" + Src("lib/up") + "': it leads back to '" + Src() +
                 "' (a directory cycle)",
             "cannot read '" + Src("loop.lua") +
                 "': Too many levels of symbolic links (a symlink to 'loop.lua')",
             "cannot read '" + Src("old.lua") +
                 "': No such file or directory (a symlink to 'gone.lua')",
             "cannot read '" + Src("pipe.lua") + "': not a regular file (a FIFO)",
             "cannot list '" + Src("shared/up") + "': it leads back to '" + Src() +
                 "' (a directory cycle)",
             std::string("5 of 8 entries not ") + GetParam().name + "ed",
         })
        EXPECT_THAT(run.err, HasSubstr("mobrel-pack: " + line + "\n"));
    ExpectDone("main.lua", "print('main')");
    ExpectDone("lib/util.lua", "return {}");
    ExpectDone("shared/util.lua", "return {}");
}

// Read and list permissions: root reads through them, so there the case has
// nothing to show.
TEST_P(TreeTest, ReportsFilesAndDirectoriesWithoutPermission) {
    AddFile("main.lua", "print('main')");
    AddFile("secret.lua", "hidden");
    ASSERT_EQ(mkdir(Src("locked").c_str(), 0700), 0);
    AddFile("locked/inner.lua", "inner");
    chmod(Src("secret.lua").c_str(), 0);
    chmod(Src("locked").c_str(), 0);
    int probe = open(Src("secret.lua").c_str(), O_RDONLY);
    if (probe >= 0) {
        close(probe);
        chmod(Src("locked").c_str(), 0700);
        GTEST_SKIP() << "permissions do not stop this user from reading";
    }

    PackResult run = RunOnTree();
    chmod(Src("locked").c_str(), 0700);

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err,
                HasSubstr("mobrel-pack: cannot list '" + Src("locked") + "': Permission denied\n"));
    EXPECT_THAT(run.err, HasSubstr("mobrel-pack: cannot read '" + Src("secret.lua") +
                                   "': Permission denied\n"));
    ExpectDone("main.lua", "print('main')");
}

// Where an output directory cannot be made, the files that would go in it
// fail, and the others are still written.
TEST_P(TreeTest, ReportsOutputPathsThatCannotBeMade) {
    AddFile("main.lua", "print('main')");
    AddFile("lib/util.lua", "return {}");
    ASSERT_EQ(mkdir(dir.file("out").c_str(), 0700), 0);
    writeFile(Out("lib"), "a file where a directory must go");

    PackResult run = RunOnTree();

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err,
                HasSubstr("mobrel-pack: cannot create '" + Out("lib") + "': Not a directory\n"));
    ExpectDone("main.lua", "print('main')");
}

INSTANTIATE_TEST_SUITE_P(Commands, TreeTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command>& info) {
                             return std::string(info.param.name);
                         });

struct ArgumentCase {
    const char* what;
    std::vector<std::string> args; // "D/" stands for the test's directory
    std::string err;               // the same
};

void PrintTo(const ArgumentCase& argument, std::ostream* out) { *out << argument.what; }

std::string InDir(const std::string& text, const TempDir& dir) {
    std::string result = text;
    for (size_t at = result.find("D/"); at != std::string::npos;
         at = result.find("D/", at + dir.path().size()))
        result.replace(at, 2, dir.path());
    return result;
}

class ArgumentTest : public testing::TestWithParam<ArgumentCase> {};

// A source or target named on the command line that cannot be used: one line
// with the reason, exit 1, nothing else done.
TEST_P(ArgumentTest, FailsWithOneLineAndTheReason) {
    TempDir dir;
    writeFile(dir.file("file"), "plain");
    writeFile(dir.file("broken.lua"), "~not a stream");
    ASSERT_EQ(mkdir(dir.file("src").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("taken").c_str(), 0700), 0);
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(InDir(arg, dir));

    PackResult run = RunPack(args);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mobrel-pack: " + InDir(GetParam().err, dir) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentTest,
    testing::Values(
        ArgumentCase{"missing_source",
                     {"pack", "D/none", "D/out"},
                     "cannot read 'D/none': No such file or directory"},
        ArgumentCase{"file_as_source", {"pack", "D/file", "D/out"}, "'D/file' is not a directory"},
        ArgumentCase{"target_under_a_file",
                     {"pack", "D/src", "D/file/out"},
                     "cannot create 'D/file/out': Not a directory"},
        ArgumentCase{"missing_file",
                     {"unpack", "D/none.lua", "D/out.lua"},
                     "cannot read 'D/none.lua': No such file or directory"},
        ArgumentCase{"damaged_file",
                     {"unpack", "D/broken.lua", "D/out.lua"},
                     "cannot convert 'D/broken.lua': its stream does not inflate (damaged, or "
                     "packed under a name other than 'D/broken.lua')"},
        ArgumentCase{"directory_as_output",
                     {"unpack", "D/file", "D/taken"},
                     "cannot write 'D/taken': Is a directory"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.what; });

} // namespace

namespace {

// The engine reads images, sheets and fonts without unpacking them, so a
// packed game must carry them as they are; scripts and data are packed.
TEST(PackKinds, AssetsTheEngineReadsPlainAreCopiedScriptsPacked) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("src").c_str(), 0700), 0);
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    const struct {
        const char* name;
        std::string content;
        bool packed;
    } kFiles[] = {{"a.png", png, false},          {"B.PNG", png, false},
                  {"s.plist", "<plist/>", false}, {"f.ttf", "font", false},
                  {"p.jpg", "jpeg", false},       {"m.lua", "return 1", true},
                  {"Protocol.xml", "<x/>", true}};
    for (const auto& file : kFiles)
        writeFile(dir.file("src/") + file.name, file.content);
    ASSERT_EQ(RunPack({"pack", dir.file("src"), dir.file("out")}).status, 0);
    for (const auto& file : kFiles) {
        std::string expected = file.packed ? Packed(file.name, file.content) : file.content;
        EXPECT_EQ(readFile(dir.file("out/") + file.name), expected) << file.name;
    }
}

} // namespace
