// mobrel-run --watch on a real script root in a temporary directory. The
// game's own frame function writes the changes at fixed frames (through
// Lua's io library), so a change always lands between the same two frames.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::ProgramProcess;
using mobrel_test::writeFile;

// Every launch builds a scene holding one label with the words of
// publicscript/text.lua, and each frame prints what the running scene
// shows and which launch made it. planned.lua says what to write when.
const char kGameConfig[] = R"(
require "no_accounts"
function _G_GET_CALLSTACK() return "" end
local text = require "publicscript/text"
local planned = require "publicscript/planned"
launches = (launches or 0) + 1

local function write(path, body)
    local file = assert(io.open(planned.root .. path, "w"))
    file:write(body)
    file:close()
end

function launch()
    local launched = launches
    local scene = eng.Scene:create()
    scene:addChild(eng.LabelTTF:create(text.words, "sans-serif", 20))
    host.on_frame(function(frame)
        local running = eng.Director.getRunningScene()
        local shown = running and running:getChildren()[1]:getString() or "-"
        -- What a module the scene requires at a later time finds.
        local later = require("publicscript/text").words
        print("frame " .. frame .. " launch " .. launched .. ": " .. shown .. " / " .. later)
        for _, step in ipairs(planned.steps) do
            if step.frame == frame then
                if step.directory then os.execute("mkdir -p '" .. planned.root .. step.directory .. "'") end
                write(step.path, step.body)
                if step.moveTo then os.rename(planned.root .. step.path, planned.root .. step.moveTo) end
            end
        end
    end)
    eng.Director.runWithScene(scene)
end
)";

const char kNoAccounts[] = R"(
function G_GetConfig() return nil end
for _, platform in ipairs({ "G_Is91Platform", "G_IsPPPlatform", "G_IsTBTPlatform",
    "G_IsJYPlatform", "G_IsYDPlatform", "G_IsYDAPPPlatform" }) do
    _G[platform] = function() return false end
end
)";

struct HostRun {
    int status;
    std::string out;
};

class ScriptReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(root.file("publicscript").c_str(), 0700);
        writeFile(root.file("publicscript/gameconfig.lua"), kGameConfig);
        writeFile(root.file("no_accounts.lua"), kNoAccounts);
        writeFile(root.file("publicscript/text.lua"), R"(return {words = "first"})");
    }

    // steps: Lua table constructors {frame = N, path = "...", body = "..."}.
    HostRun run(const std::vector<std::string>& steps, std::vector<std::string> args) {
        std::string planned = "return {root = \"" + root.path() + "\", steps = {";
        for (const std::string& step : steps)
            planned += step + ",";
        writeFile(root.file("publicscript/planned.lua"), planned + "}}");
        args.insert(args.end(), {"--writable", writable.path(), "--dt", "0.016", root.path()});
        ProgramProcess host(MOBREL_RUN, args);
        int status = host.waitExit();
        return {status, host.out() + host.err()};
    }

    mobrel_test::TempDir root;
    mobrel_test::TempDir writable;
};

// The texts in this order, each after the one before.
void ExpectInOrder(const std::string& output, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
        size_t found = output.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing (in this order): " << text << "\n"
                                            << output;
        at = found + text.size();
    }
}

const std::string kNewWords =
    R"({frame = 3, path = "publicscript/text.lua", body = [[return {words = "second"}]]})";

// The frame after the write reloads and launches again; the scene it runs
// from then on shows the new text, and the old frame function is gone (one
// line per frame).
TEST_F(ScriptReloadTest, AChangedModuleShowsInTheNextFrames) {
    const std::pair<const char*, std::string> ways[] = {
        {"written in place", kNewWords},
        // As many editors save: a new file beside it, moved over it.
        {"moved over it",
         R"({frame = 3, path = "publicscript/text.lua.new", moveTo = "publicscript/text.lua",
             body = [[return {words = "second"}]]})"},
    };
    for (const auto& [way, step] : ways) {
        writeFile(root.file("publicscript/text.lua"), R"(return {words = "first"})");
        HostRun result = run({step}, {"--watch", "--frames", "6"});
        EXPECT_EQ(result.status, 0) << way << "\n" << result.out;
        ExpectInOrder(
            result.out,
            {"frame 2 launch 1: first / first", "frame 3 launch 1: first / first",
             "[watch] publicscript/text.lua changed: reloading the scripts",
             "[qvr]Call lua fun:launch", "[watch] reloaded: launch called on a fresh scene",
             "frame 4 launch 2: first / second", "frame 5 launch 2: second / second",
             "frame 6 launch 2: second / second", "6 frames, exit status 0, 0 script errors"});
        EXPECT_EQ(result.out.find("frame 4 launch 1"), std::string::npos) << way << "\n"
                                                                          << result.out;
    }
}

// A step that writes the game config at the frame.
std::string ConfigStep(int frame, const std::string& body) {
    return "{frame = " + std::to_string(frame) +
           ", path = \"publicscript/gameconfig.lua\", body = [==[" + body + "]==]}";
}

// kGameConfig with one piece replaced.
std::string ChangedConfig(const std::string& piece, const std::string& replacement) {
    std::string config = kGameConfig;
    return config.replace(config.find(piece), piece.size(), replacement);
}

// The configuration itself may change: its new launch is the one called.
TEST_F(ScriptReloadTest, AChangedGameConfigLaunchesItsNewVersion) {
    HostRun result = run({ConfigStep(2, ChangedConfig("\" launch \"", "\" new launch \""))},
                         {"--watch", "--frames", "4"});
    EXPECT_EQ(result.status, 0) << result.out;
    ExpectInOrder(result.out,
                  {"frame 2 launch 1: first", "[watch] publicscript/gameconfig.lua changed",
                   "frame 3 new launch 2: first", "frame 4 new launch 2: first"});
}

// The scripts start again without the old frame function, as at the start:
// a launch that sets none leaves none.
TEST_F(ScriptReloadTest, AReloadDropsTheOldFrameFunction) {
    HostRun result = run({ConfigStep(2, R"(require "no_accounts"
function launch() print("a launch without a frame function") end)")},
                         {"--watch", "--frames", "4"});
    EXPECT_EQ(result.status, 0) << result.out;
    ExpectInOrder(result.out, {"frame 2 launch 1", "a launch without a frame function"});
    EXPECT_EQ(result.out.find("frame 3"), std::string::npos) << result.out;
}

// A launch that fails before it runs a scene leaves the director without
// one, which stops its frames; the scene of the next good launch runs all
// the same.
TEST_F(ScriptReloadTest, AGoodLaunchAfterOneThatRanNoSceneRunsItsScene) {
    std::string broken =
        ChangedConfig("eng.Director.runWithScene(scene)", "error(\"launch broken on purpose\")");
    HostRun result =
        run({ConfigStep(2, broken), ConfigStep(5, kGameConfig)}, {"--watch", "--frames", "8"});
    EXPECT_EQ(result.status, 0) << result.out;
    ExpectInOrder(result.out, {"frame 2 launch 1: first", "launch broken on purpose",
                               "frame 4 launch 2: -", "frame 5 launch 2: -", "[watch] reloaded",
                               "frame 7 launch 3: first", "frame 8 launch 3: first"});
}

// A syntax error changes nothing: it is a script error in the log (with the
// file and the line), the scene and the modules stay, and the fixed script
// reloads later as usual.
TEST_F(ScriptReloadTest, ASyntaxErrorKeepsThePreviousSceneRunning) {
    HostRun result = run(
        {kNewWords, R"({frame = 5, path = "publicscript/text.lua", body = [[return {words = ]]})",
         R"({frame = 8, path = "publicscript/text.lua", body = [[return {words = "third"}]]})"},
        {"--watch", "--strict", "--frames", "10"});
    EXPECT_EQ(result.status, 3) << "a script error under --strict\n" << result.out;
    ExpectInOrder(
        result.out,
        {"frame 5 launch 2: second / second", "[watch] publicscript/text.lua changed",
         "[watch] error loading module publicscript/text from file publicscript/text.lua",
         "publicscript/text.lua:1:", "[watch] reload failed: the previous scene keeps running",
         "frame 6 launch 2: second / second", "frame 8 launch 2: second / second",
         "[watch] reloaded", "frame 10 launch 3: third / third",
         "10 frames, exit status 3, 1 script error"});
}

// A module that compiles but fails while it runs: the error is logged, the
// previous scene keeps running, and what it requires later is still the
// module it had (not a second run of the broken one).
TEST_F(ScriptReloadTest, AModuleFailingToRunKeepsThePreviousModules) {
    HostRun result = run(
        {R"({frame = 3, path = "publicscript/text.lua", body = [[error("broken on purpose")]]})"},
        {"--watch", "--frames", "6"});
    EXPECT_EQ(result.status, 0) << result.out;
    ExpectInOrder(result.out, {"[watch] publicscript/text.lua changed", "broken on purpose",
                               "[watch] reload failed: the previous scene keeps running",
                               "frame 4 launch 1: first / first", "frame 6 launch 1: first / first",
                               "6 frames, exit status 0, 1 script error"});
}

// A directory made during the run is watched too, including a script
// written into it before the watch on it began.
TEST_F(ScriptReloadTest, AScriptInANewDirectoryIsSeen) {
    HostRun result = run(
        {R"({frame = 2, directory = "publicscript/more", path = "publicscript/more/extra.lua", body = "return 1"})",
         R"({frame = 4, path = "publicscript/more/extra.lua", body = "return 2"})"},
        {"--watch", "--frames", "6"});
    EXPECT_EQ(result.status, 0) << result.out;
    ExpectInOrder(result.out, {"frame 2 launch 1", "[watch] publicscript/more/extra.lua changed",
                               "frame 3 launch 2", "frame 4 launch 2",
                               "[watch] publicscript/more/extra.lua changed", "frame 5 launch 3"});
}

// Only scripts count; and without --watch nothing is reloaded at all.
TEST_F(ScriptReloadTest, OtherFilesAndRunsWithoutWatchReloadNothing) {
    struct Case {
        const char* name;
        std::string step;
        std::vector<std::string> args;
        const char* lastFrame;
    };
    const Case cases[] = {
        {"a file that is no script",
         R"({frame = 2, path = "publicscript/notes.txt", body = "words"})",
         {"--watch", "--frames", "4"},
         "frame 4 launch 1: first / first"},
        {"no --watch", kNewWords, {"--frames", "5"}, "frame 5 launch 1: first / first"},
    };
    for (const Case& c : cases) {
        HostRun result = run({c.step}, c.args);
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.out;
        EXPECT_EQ(result.out.find("[watch]"), std::string::npos) << c.name << "\n" << result.out;
        EXPECT_EQ(result.out.find("launch 2"), std::string::npos) << c.name << "\n" << result.out;
        ExpectInOrder(result.out, {c.lastFrame});
    }
}

} // namespace
