/*
 * Turns the command line into a HostOptions in one pass over the arguments. ParseHostOptions picks
 * the branch for each argument, OptionValue fetches the value of an option that takes one and
 * moves the index on, and the number parsers check it before they store it. The first problem ends
 * the pass with a one-line message, and an empty string means success. Options set before a
 * failure stay set, so the caller should not use them once a message came back.
 */
#include "host/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The parser does not read this text: a new option needs its own branch in ParseHostOptions as
// well as its lines here, and the defaults and limits named here have to be kept in step by hand.
const char kHostUsage[] =
    "usage: mobrel-run [--frames N] [--dt SECONDS] [--size WxH] [--screenshot FILE]\n"
    "                  [--writable DIR] [--package FILE] [--input FILE] [--strict]\n"
    "                  [--check-args] [--window] [--watch]\n"
    "                  SCRIPT_ROOT\n"
    "\n"
    "Boots libmobrel as the activity does, with SCRIPT_ROOT as the first search\n"
    "path, and runs frames until N frames have run or a script calls host.quit.\n"
    "The library runs in a JVM started in the process (libjvm.so of $JAVA_HOME,\n"
    "else of the system's JDK) with the application's Java side. At exit one\n"
    "line on standard error gives the frames run, the exit status and the number\n"
    "of script errors.\n"
    "\n"
    "  --frames N        stop after N frames (default: run until host.quit)\n"
    "  --dt SECONDS      fixed time step of every frame (default: real elapsed\n"
    "                    time, at most 60 frames per second)\n"
    "  --size WxH        the frame in pixels (default 960x640); the game's design\n"
    "                    resolution is stretched over it\n"
    "  --screenshot FILE save the last frame as a PNG file at exit\n"
    "  --writable DIR    the writable directory (default: $XDG_DATA_HOME/mobrel\n"
    "                    or ~/.local/share/mobrel), created if missing\n"
    "  --package FILE    a zip that stands in for the application package (the\n"
    "                    APK of a device): the packaged images are extracted\n"
    "                    from its assets/Image/ (default: no package)\n"
    "  --input FILE      play the touches and keys of FILE, one a line:\n"
    "                    'FRAME KIND ID X Y' (KIND began, moved, ended or\n"
    "                    cancelled; X, Y design points, origin bottom left) or\n"
    "                    'FRAME key NAME' (back or menu); '#' starts a comment\n"
    "  --strict          a script error (a failed load, launch, scheduled function,\n"
    "                    callback or call from the native side) makes the exit\n"
    "                    status 3; the frames go on all the same\n"
    "  --check-args      log a line for every bound call that was skipped because\n"
    "                    an argument did not convert (function, slot, types)\n"
    "  --window          draw into a desktop window of the frame size instead of\n"
    "                    the headless view: the left mouse button is a finger\n"
    "                    (down, moved, up), Escape the back key; closing the\n"
    "                    window ends the run (needs a display, e.g. $DISPLAY)\n"
    "  --watch           when a .lua file under SCRIPT_ROOT changes, reload the\n"
    "                    scripts (SCRIPT_ROOT's modules forgotten, the game config\n"
    "                    required again) and call launch on a fresh scene; a\n"
    "                    script that does not load is logged and the previous\n"
    "                    scene keeps running\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: the status given to host.quit (0 without one); 3 after a\n"
    "script error under --strict, unless host.quit gave another non-zero status;\n"
    "2 for a bad option, a missing script root, game config or package, a bad\n"
    "input file, no JVM, no window (--window) or no watch (--watch).\n";

namespace {

// The whole text must be a number: "12" passes, while "", "12x" and "-1" are refused. errno is
// cleared first because strtol sets it on overflow but never resets it. frames is written only on
// success, so a refused value leaves the default in place.
bool ParseFrameCount(const char* text, long& frames) {
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno || end == text || *end || value < 0) return false;
    frames = value;
    return true;
}

bool ParseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    errno = 0;
    double value = strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // each comparison with it is false. Negative values must not pass either, since FrameClock
    // takes a negative step to mean real time.
    if (errno || end == text || *end || !(value >= 0 && value <= 3600)) return false;
    seconds = value;
    return true;
}

// "WxH" with both from 1 to 8192.
bool ParseFrameSize(const char* text, int& width, int& height) {
    // For "480x320" the first strtol stops at the "x" with w = 480, and the second starts just
    // after it and must use up the rest, giving h = 320. "480x" fails because no digits follow,
    // "480x320x2" because something is left over.
    char* end = nullptr;
    errno = 0;
    long w = strtol(text, &end, 10);
    if (errno || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long h = strtol(rest, &end, 10);
    // The limits are checked on the long values, before the casts, so neither cast can lose
    // anything.
    if (errno || end == rest || *end || w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "--name VALUE" or "--name=VALUE"; advances index past what it used.
const char* OptionValue(int argc, char** argv, int& index, const char* name) {
    // "--frames=10" gives "10" and leaves index alone; "--frames 10" gives the next argument and
    // steps index onto it, so the caller's loop does not take "10" for the script root. The result
    // is null when the option comes last without a value, but an empty text for "--frames=". The
    // next argument is taken whatever it looks like: "--input --strict" names a file "--strict".
    const char* argument = argv[index];
    size_t length = strlen(name);
    if (strncmp(argument, name, length) != 0) return nullptr;
    if (argument[length] == '=') return argument + length + 1;
    if (argument[length] != '\0' || index + 1 >= argc) return nullptr;
    return argv[++index];
}

// The character after the name must end it, so "--frames2" is not taken for "--frames" and ends up
// as an unknown option.
bool IsOption(const char* argument, const char* name) {
    size_t length = strlen(name);
    return strncmp(argument, name, length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

} // namespace

// A repeated option overrides the earlier one, while a second script root is an error. Options may
// stand before or after the script root.
std::string ParseHostOptions(int argc, char** argv, HostOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!strcmp(argument, "-h") || !strcmp(argument, "--help")) {
            // Parsing goes on after the help flag, so a bad argument later in the line still
            // returns its message.
            options.help = true;
        } else if (!strcmp(argument, "--strict")) {
            // Plain flags are compared whole: "--strict=1" does not match and is reported as
            // unknown.
            options.strict = true;
        } else if (!strcmp(argument, "--check-args")) {
            options.checkArgs = true;
        } else if (!strcmp(argument, "--window")) {
            options.window = true;
        } else if (!strcmp(argument, "--watch")) {
            options.watch = true;
        } else if (IsOption(argument, "--frames")) {
            const char* value = OptionValue(argc, argv, i, "--frames");
            // The null test has to come first, as the number parsers read the text without
            // checking the pointer.
            if (!value || !ParseFrameCount(value, options.frames))
                return "--frames needs a whole number of frames (0 or more)";
        } else if (IsOption(argument, "--dt")) {
            const char* value = OptionValue(argc, argv, i, "--dt");
            if (!value || !ParseSeconds(value, options.fixedDt))
                return "--dt needs a number of seconds from 0 to 3600";
        } else if (IsOption(argument, "--size")) {
            const char* value = OptionValue(argc, argv, i, "--size");
            if (!value || !ParseFrameSize(value, options.frameWidth, options.frameHeight))
                return "--size needs WIDTHxHEIGHT in pixels, each from 1 to 8192 (e.g. 480x320)";
        } else if (IsOption(argument, "--screenshot")) {
            const char* value = OptionValue(argc, argv, i, "--screenshot");
            // An empty value, as in "--screenshot=", is refused here, so an empty path can only
            // mean that the option was not given, unless the caller had set one.
            if (!value || !*value) return "--screenshot needs a file name";
            options.screenshotPath = value;
        } else if (IsOption(argument, "--writable")) {
            const char* value = OptionValue(argc, argv, i, "--writable");
            if (!value || !*value) return "--writable needs a directory";
            options.writableDir = value;
        } else if (IsOption(argument, "--package")) {
            const char* value = OptionValue(argc, argv, i, "--package");
            if (!value || !*value) return "--package needs a file name";
            options.packagePath = value;
        } else if (IsOption(argument, "--input")) {
            const char* value = OptionValue(argc, argv, i, "--input");
            if (!value || !*value) return "--input needs a file name";
            options.inputPath = value;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            // A lone "-" does not get here: it counts as a script root.
            return std::string("unknown option '") + argument + "'";
        } else if (!options.scriptRoot.empty()) {
            return std::string("more than one script root given ('") + argument + "')";
        } else {
            options.scriptRoot = argument;
        }
    }
    // Checked only after the loop, since the script root may be the last argument. An empty
    // argument counts as none given, and a request for help needs no root.
    if (options.scriptRoot.empty() && !options.help) return "no SCRIPT_ROOT given";
    return "";
}
