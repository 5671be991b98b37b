// mobrel-run --window on an X server of the test's own (Xvfb): the window
// draws what the headless view draws, and real pointer and key events of
// the server reach the game as touches and the back key.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

// Last: Xlib's macros (None, Bool, Status) would change the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using mobrel_test::ProgramProcess;

const std::string kCase = MOBREL_LUA_CASES "/window";

// An X server with no screen. It picks a free display number itself and
// writes it to a pipe, so tests that run at the same time do not collide.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    // "" once the server accepts clients, else why it does not run.
    std::string start() {
        int fds[2];
        if (pipe(fds) != 0) return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end may be fd 3 itself: closed before the write end goes there.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        if (fds[1] != 3) posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"Xvfb",        "-displayfd", "3",   "-screen", "0",
                                      "1280x800x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            close(fds[0]);
            return "Xvfb is not installed (scripts/install-deps installs it)";
        }
        m_name = ":" + readDisplayNumber(fds[0]);
        close(fds[0]);
        return m_name == ":" ? "Xvfb did not start" : "";
    }

    const std::string& name() const { return m_name; }

private:
    static std::string readDisplayNumber(int fd) {
        std::string number;
        pollfd wait{fd, POLLIN, 0};
        char c;
        while (poll(&wait, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n')
            number += c;
        return number;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes; // the rows, top first, as the file holds them
};

Pixels ReadPng(const std::string& path) {
    Pixels pixels;
    auto* image = new eng::Image();
    if (image->initWithImageFile(path)) {
        pixels.width = image->getWidth();
        pixels.height = image->getHeight();
        pixels.bytes.assign(image->getData(), image->getData() + image->getDataLength());
    }
    image->release();
    return pixels;
}

class WindowModeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_display = new VirtualDisplay();
        s_skipReason = s_display->start();
        if (s_skipReason.empty()) setenv("DISPLAY", s_display->name().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }
    void SetUp() override {
        if (!s_skipReason.empty()) GTEST_SKIP() << "no X server for the window: " << s_skipReason;
    }

    // The case's first frame as a PNG file, drawn with these extra options.
    Pixels firstFrame(std::vector<std::string> args, const std::string& name) {
        std::string screenshot = scratch.file(name + ".png");
        args.insert(args.end(), {"--writable", scratch.file("writable"), "--frames", "1",
                                 "--screenshot", screenshot, kCase});
        ProgramProcess host(MOBREL_RUN, args);
        int status = host.waitExit();
        EXPECT_EQ(status, 0) << name << "\n" << host.out() << host.err();
        return ReadPng(screenshot);
    }

    static VirtualDisplay* s_display;
    static std::string s_skipReason;
    mobrel_test::TempDir scratch;
};

VirtualDisplay* WindowModeTest::s_display = nullptr;
std::string WindowModeTest::s_skipReason;

// Both draw with the same software rasteriser, so the frames are equal but
// for rounding in the last bit of a blended channel.
TEST_F(WindowModeTest, TheWindowShowsTheHeadlessFrame) {
    const int kTolerance = 1;
    for (const char* size : {"960x640", "480x200"}) {
        Pixels headless = firstFrame({"--size", size}, std::string("headless-") + size);
        Pixels window = firstFrame({"--size", size, "--window"}, std::string("window-") + size);
        const std::string frame = size;
        ASSERT_EQ(window.width, headless.width) << frame;
        ASSERT_EQ(window.height, headless.height) << frame;
        ASSERT_EQ(std::to_string(window.width) + "x" + std::to_string(window.height), frame);
        ASSERT_EQ(window.bytes.size(), headless.bytes.size()) << frame;
        int largest = 0;
        for (size_t i = 0; i < window.bytes.size(); ++i)
            largest = std::max(largest, std::abs(window.bytes[i] - headless.bytes[i]));
        EXPECT_LE(largest, kTolerance) << frame;
        // A blank frame on both sides would be equal too.
        EXPECT_NE(std::count(window.bytes.begin(), window.bytes.end(), window.bytes[0]),
                  static_cast<long>(window.bytes.size()))
            << frame;
    }
}

// The scene case checks its own frames, a lost GL context among them: in a
// window the view makes the new context on the window's surface.
TEST_F(WindowModeTest, TheSceneCaseRunsInAWindow) {
    ProgramProcess host(MOBREL_RUN,
                        {"--writable", scratch.file("writable"), "--window", "--dt", "0.1",
                         "--size", "96x64", "--frames", "20", MOBREL_LUA_CASES "/scene"});
    int status = host.waitExit();
    std::string out = host.out();
    EXPECT_EQ(status, 0) << out << host.err();
    EXPECT_NE(out.find("scene ok"), std::string::npos) << out;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

// The window of the run, found by its title; None until it is mapped.
Window FindWindow(Display* display, const std::string& title) {
    Window root = DefaultRootWindow(display);
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Counts of text in output.
size_t Occurrences(const std::string& output, const std::string& text) {
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

// A run of the window case with a window of 480 x 320 pixels over the
// design area of 960 x 640 points: a window pixel is two design points, and
// the window's top is the design area's top. The case prints the touches
// and keys it gets and quits on the back key.
class WindowInputTest : public WindowModeTest {
protected:
    void SetUp() override {
        WindowModeTest::SetUp();
        if (IsSkipped()) return;
        host = std::make_unique<ProgramProcess>(
            MOBREL_RUN, std::vector<std::string>{"--writable", scratch.file("writable"), "--window",
                                                 "--size", "480x320", "--frames", "600", kCase});
        display = XOpenDisplay(s_display->name().c_str());
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(display, "mobrel-run " + kCase)); }))
            << host->out() << host->err();
        ASSERT_TRUE(WaitFor([&] { return host->out().find("ready") != std::string::npos; }))
            << host->out() << host->err();
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top,
                              &child);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

    // The pointer to window pixel (x, y).
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(display, DefaultScreen(display), left + x, top + y, CurrentTime);
    }
    void button(bool down) { XTestFakeButtonEvent(display, 1, down, CurrentTime); }
    void pressEscape() {
        KeyCode escape = XKeysymToKeycode(display, XK_Escape);
        XTestFakeKeyEvent(display, escape, True, CurrentTime);
        XTestFakeKeyEvent(display, escape, False, CurrentTime);
    }
    // The output once the run ended (by the back key).
    std::string finish() {
        XSync(display, False);
        int status = host->waitExit();
        std::string out = host->out();
        EXPECT_EQ(status, 0) << out << host->err();
        return out;
    }

    std::unique_ptr<ProgramProcess> host;
    Display* display = nullptr;
    Window window = None;
    int left = 0;
    int top = 0;
};

// A drag with the left button, and Escape, sent by the X server as a
// user's would be.
TEST_F(WindowInputTest, TheMouseIsAFingerAndEscapeTheBackKey) {
    moveTo(100, 50);
    button(true);
    moveTo(200, 60);
    button(false);
    // Moves with the button up are no touch.
    moveTo(300, 100);
    pressEscape();
    std::string out = finish();
    size_t began = out.find("touch began 200 540\n");
    size_t moved = out.find("touch moved 400 520\n");
    size_t ended = out.find("touch ended 400 520\n");
    size_t back = out.find("key backClicked\n");
    EXPECT_NE(began, std::string::npos) << out;
    EXPECT_LT(began, moved) << out;
    EXPECT_LT(moved, ended) << out;
    EXPECT_LT(ended, back) << out;
    EXPECT_EQ(Occurrences(out, "touch "), 3u) << out;
}

// The focus goes to another window during a drag: the finger is cancelled,
// and the release that follows is no touch.
TEST_F(WindowInputTest, ADragIsCancelledWhenTheWindowLosesTheFocus) {
    Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 50, 50, 0, 0, 0);
    XMapWindow(display, other);
    moveTo(100, 50);
    button(true);
    moveTo(120, 50);
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return host->out().find("touch moved") != std::string::npos; }))
        << host->out();
    XSetInputFocus(display, other, RevertToNone, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return host->out().find("touch cancelled") != std::string::npos; }))
        << host->out();
    button(false);
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    pressEscape();
    std::string out = finish();
    EXPECT_NE(out.find("touch cancelled 240 540\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("touch ended"), std::string::npos) << out;
    EXPECT_NE(out.find("key backClicked"), std::string::npos) << out;
}

} // namespace
