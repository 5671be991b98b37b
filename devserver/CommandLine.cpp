/*
 * Turns the argument vector into a CommandLine in one pass from left to right. parse() offers an
 * argument to parseAccountOption() first and tries the remaining options only when that reports no
 * match. Values come through optionValue(), which moves the shared index i past a value given as a
 * separate argument. The number parsers write their result only on success and leave the wording
 * of the error to the caller. Options that depend on others are checked after the loop, so their
 * order on the command line does not matter.
 */
#include "devserver/CommandLine.h"

namespace devserver {

namespace {

// A bound past a gigabyte per client protects nothing on a dev machine.
constexpr unsigned long long kMaxOutputBytes = 1ULL << 30;
// In milliseconds this is 86,400,000, which still fits the int fields of ClientLimits.
constexpr long kMaxTimeoutSeconds = 86400;

// Keeps signs, spaces and empty text away from the std::sto functions, which would accept the
// first two and throw on the last.
bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The length limit keeps std::stoul from overflowing, but five digits reach 99999, so the range
// check is still needed: "65535" passes and "65536" does not. Leading zeros count towards the
// length, so "000080" is refused.
bool parsePort(const std::string& text, uint16_t& port) {
    if (!allDigits(text) || text.size() > 5) return false;
    unsigned long value = std::stoul(text);
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// Ten digits are enough for the upper bound, 1073741824. The largest text let through,
// "9999999999", fits unsigned long long and is then refused by the range check.
bool parseBytes(const std::string& text, size_t& bytes) {
    if (!allDigits(text) || text.size() > 10) return false;
    unsigned long long value = std::stoull(text);
    if (value < ClientLimits::kLeastMaxOutput || value > kMaxOutputBytes) return false;
    bytes = static_cast<size_t>(value);
    return true;
}

// Whole seconds with up to three decimals, exact to the millisecond.
bool parseSeconds(const std::string& text, int& ms) {
    // Without a point, find gives npos and substr takes the whole text as seconds.
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (!allDigits(whole) || whole.size() > 5) return false;
    // A point needs one to three digits after it, so "5." and "5.1234" are refused; ".5" already
    // failed above because its whole part is empty.
    if (point != std::string::npos && (!allDigits(fraction) || fraction.size() > 3)) return false;
    // Padding on the right gives the digits their place value: "0.25" becomes "250" and so 250 ms,
    // "1.5" becomes 1 * 1000 + 500 = 1500 ms, and "7" gets "000" for 7000 ms.
    fraction.resize(3, '0');
    long value = std::stol(whole) * 1000 + std::stol(fraction);
    // Compared in milliseconds, so that "86400" passes and "86400.001" does not.
    if (value > kMaxTimeoutSeconds * 1000L) return false;
    ms = static_cast<int>(value);
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::string& arg, const std::string& name, int argc, const char* const* argv,
                 int& i, std::string& value, std::string& error) {
    // The "=" is part of the comparison, so "--port" does not claim "--port-file=x". "--port="
    // succeeds with an empty value, which the caller has to judge.
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
    }
    // Advancing the caller's i makes the loop in parse() skip the value. The next argument is
    // taken whatever it looks like: "--port-file --verbose" names a file "--verbose".
    value = argv[++i];
    return true;
}

// Accepts both spellings of an option but no longer name that merely starts the same: in
// "--port-file" a "-" follows "--port", not "=".
bool isOption(const std::string& arg, const std::string& name) {
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// Like parseSeconds() without decimals, for fields kept in seconds: "300" gives 300, "1.5" is
// refused.
bool parseWholeSeconds(const std::string& text, int& seconds) {
    if (!allDigits(text) || text.size() > 5) return false;
    long value = std::stol(text);
    if (value > kMaxTimeoutSeconds) return false;
    seconds = static_cast<int>(value);
    return true;
}

// A name-valued option: FILE or DIR, which may not be empty.
bool parsePath(const std::string& arg, const std::string& name, const char* what, int argc,
               const char* const* argv, int& i, std::string& path, std::string& error) {
    // The value goes straight into path, so an empty one has already replaced the default when the
    // check below fails.
    if (!optionValue(arg, name, argc, argv, i, path, error)) return false;
    if (path.empty()) {
        error = name + " needs " + what;
        return false;
    }
    return true;
}

// One of the account server's options, when arg is one (matched). False
// with the reason in error when its value is bad.
bool parseAccountOption(const std::string& arg, int argc, const char* const* argv, int& i,
                        AccountOptions& accounts, bool& matched, std::string& error) {
    // Both "--http-port=80" and "--http-port" give "--http-port", since without "=" substr runs to
    // the end.
    std::string name = arg.substr(0, arg.find('='));
    std::string value;
    // Set before the branches so that their returns, failed ones included, count as a match; only
    // falling through to the end takes it back.
    matched = true;
    if (name == "--settings")
        return parsePath(arg, name, "a file name", argc, argv, i, accounts.settingsFile, error);
    if (name == "--http-port-file")
        return parsePath(arg, name, "a file name", argc, argv, i, accounts.portFile, error);
    if (name == "--data")
        return parsePath(arg, name, "a directory", argc, argv, i, accounts.dataDirectory, error);
    if (name == "--http-port") {
        if (!optionValue(arg, name, argc, argv, i, value, error)) return false;
        if (parsePort(value, accounts.port)) return true;
        error = "--http-port wants a number from 0 to 65535, not '" + value + "'";
        return false;
    }
    if (name == "--token-lifetime" || name == "--time-window") {
        // Binds the field the option sets, so both options share one parse and one error text.
        int& seconds =
            name == "--token-lifetime" ? accounts.tokenLifetimeSeconds : accounts.timeWindowSeconds;
        if (!optionValue(arg, name, argc, argv, i, value, error)) return false;
        if (parseWholeSeconds(value, seconds)) return true;
        error = name + " wants whole seconds from 0 to " + std::to_string(kMaxTimeoutSeconds) +
                ", not '" + value + "'";
        return false;
    }
    // An argument that belongs to someone else is no error: true with matched unset tells parse()
    // to try its own options.
    matched = false;
    return true;
}

// These two apply with --updates alone as well, so parse() checks them by a looser rule than the
// other account options.
bool isHttpOption(const std::string& name) {
    return name == "--http-port" || name == "--http-port-file";
}

// The options that are useless on their own; --settings is left out because it is what they ask
// for. A new option of this kind must be added here too, or parse() accepts it without --settings.
const char* const kAccountOptionNames[] = {"--http-port", "--http-port-file", "--data",
                                           "--token-lifetime", "--time-window"};

} // namespace

// Fills options as it goes, so after a failure they hold whatever was read before the bad
// argument; use them only when this returns true. A repeated option overwrites its earlier value.
bool CommandLine::parse(int argc, const char* const* argv, CommandLine& options,
                        std::string& error) {
    // The last option seen that needs the account server, and the last that needs only some HTTP
    // server. They stay empty when there was none, and otherwise name the option in the error
    // after the loop.
    std::string accountOption;
    std::string portOption;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool matched = false;
        // Tested before any option, so what follows reaches the command untouched, even "--help"
        // or another "--".
        if (arg == "--") {
            options.command.assign(argv + i + 1, argv + argc);
            if (options.command.empty()) {
                error = "-- needs a command to run";
                return false;
            }
            break;
        }
        // This may move i to the option's value; arg is a copy and still holds the option itself
        // for the tests below.
        if (!parseAccountOption(arg, argc, argv, i, options.accounts, matched, error)) return false;
        if (matched) {
            // The HTTP server's own options serve the updates as well.
            for (const char* name : kAccountOptionNames)
                if (isOption(arg, name)) (isHttpOption(name) ? portOption : accountOption) = name;
        } else if (isOption(arg, "--updates")) {
            if (!parsePath(arg, "--updates", "a directory", argc, argv, i, options.updatesDirectory,
                           error))
                return false;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option after --help still fails.
            options.help = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (isOption(arg, "--port")) {
            if (!optionValue(arg, "--port", argc, argv, i, value, error)) return false;
            if (!parsePort(value, options.port)) {
                error = "--port wants a number from 0 to 65535, not '" + value + "'";
                return false;
            }
        } else if (isOption(arg, "--port-file")) {
            if (!optionValue(arg, "--port-file", argc, argv, i, value, error)) return false;
            if (value.empty()) {
                error = "--port-file needs a file name";
                return false;
            }
            options.portFile = value;
        } else if (isOption(arg, "--max-output")) {
            if (!optionValue(arg, "--max-output", argc, argv, i, value, error)) return false;
            if (!parseBytes(value, options.limits.maxOutput)) {
                error = "--max-output wants a number of bytes from " +
                        std::to_string(ClientLimits::kLeastMaxOutput) + " to " +
                        std::to_string(kMaxOutputBytes) + ", not '" + value + "'";
                return false;
            }
        } else if (isOption(arg, "--frame-timeout") || isOption(arg, "--idle-timeout")) {
            std::string name = arg.substr(0, arg.find('='));
            // isOption() has matched one of the two names, so anything but --frame-timeout is
            // --idle-timeout.
            int& ms = name == "--frame-timeout" ? options.limits.frameTimeoutMs
                                                : options.limits.idleTimeoutMs;
            if (!optionValue(arg, name, argc, argv, i, value, error)) return false;
            if (!parseSeconds(value, ms)) {
                error = name + " wants seconds from 0 to " + std::to_string(kMaxTimeoutSeconds) +
                        " with at most 3 decimals, not '" + value + "'";
                return false;
            }
        } else {
            // Plain words land here too: a command is only taken after "--".
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Has to wait for the end of the loop, because "--data DIR --settings FILE" is as good as the
    // reverse.
    if (!accountOption.empty() && !options.accounts.enabled()) {
        error = accountOption + " needs --settings FILE, the game's settings with the signing key";
        return false;
    }
    // Either server is enough for the port options: "--http-port 8080 --updates DIR" passes, while
    // "--http-port 8080" alone does not.
    if (!portOption.empty() && !options.accounts.enabled() && options.updatesDirectory.empty()) {
        error = portOption + " needs --settings FILE or --updates DIR, which run the HTTP server";
        return false;
    }
    return true;
}

// The figures in the text are typed by hand and must follow the code: 16777216, 10 and 600 are the
// defaults in ClientLimits, 2097152 is kLeastMaxOutput. The result is a string literal, valid for
// the whole run and not to be freed.
const char* CommandLine::usage() {
    return "usage: mobrel-devserver [--port N] [--port-file FILE] [--verbose]\n"
           "                        [--max-output BYTES] [--frame-timeout SECONDS]\n"
           "                        [--idle-timeout SECONDS]\n"
           "                        [--settings FILE [--http-port N] [--http-port-file FILE]\n"
           "                         [--data DIR] [--token-lifetime SECONDS]\n"
           "                         [--time-window SECONDS]]\n"
           "                        [--updates DIR] [-- COMMAND [ARGS...]]\n"
           "\n"
           "A local game server for developing game scripts. It listens on 127.0.0.1 and\n"
           "speaks the demo's protocol (examples/demo/network/Protocol.xml). With\n"
           "--settings it also runs the account server: registration, logins, channel\n"
           "and platform logins over HTTP on 127.0.0.1 (docs/account-server.md). With\n"
           "--updates it serves update files on the same HTTP server.\n"
           "\n"
           "  --port N          port to listen on; 0 (the default) lets the system pick\n"
           "  --port-file FILE  write the port, one line, to FILE once listening\n"
           "  --verbose         log every message in and out\n"
           "  --max-output BYTES\n"
           "                    drop a client with more than BYTES of output queued, one\n"
           "                    that does not read (default 16777216, at least 2097152)\n"
           "  --frame-timeout SECONDS\n"
           "                    drop a client whose frame is not complete SECONDS after\n"
           "                    its first byte (default 10; 0 waits forever)\n"
           "  --idle-timeout SECONDS\n"
           "                    drop a client when nothing was received from it or sent\n"
           "                    to it for SECONDS (default 600; 0 waits forever)\n"
           "  --settings FILE   run the account server, signing with the \"signing_key\" of\n"
           "                    FILE, the game's gamesettings.json\n"
           "  --http-port N     the account server's port; 0 (the default) lets the\n"
           "                    system pick\n"
           "  --http-port-file FILE\n"
           "                    write the account server's port, one line, to FILE\n"
           "  --data DIR        keep the accounts in DIR/accounts.sqlite3 (default\n"
           "                    $XDG_DATA_HOME/mobrel/devserver or\n"
           "                    ~/.local/share/mobrel/devserver)\n"
           "  --token-lifetime SECONDS\n"
           "                    how long a 360 or API access token lives (default 3600;\n"
           "                    0 makes every token expired at once, to test refreshing)\n"
           "  --time-window SECONDS\n"
           "                    refuse a signed time further than SECONDS from the clock\n"
           "                    (default 300; 0 takes any time)\n"
           "  --updates DIR     serve the files of DIR under /Resources/ over HTTP (with\n"
           "                    range requests), the update server of a game's update\n"
           "                    flow; --http-port and --http-port-file apply\n"
           "  --help            show this text\n"
           "  -- COMMAND ARGS   run COMMAND with MOBREL_GAME_HOST and MOBREL_GAME_PORT set\n"
           "                    (and, with --settings, MOBREL_ACCOUNT_HOST,\n"
           "                    MOBREL_ACCOUNT_PORT and MOBREL_ACCOUNT_URL, the address\n"
           "                    http://127.0.0.1:PORT/ that requests go to; with\n"
           "                    --updates, MOBREL_UPDATE_URL, the same address, to which\n"
           "                    Resources/NAME is appended), serve while it runs, and\n"
           "                    exit with its exit status\n"
           "\n"
           "Timeout seconds may have up to 3 decimals (0.25). Each dropped client is one\n"
           "log line, and so is each account request (its action and user name only).\n"
           "Without a command the server runs until SIGINT or SIGTERM; with one, those\n"
           "signals go to the command and the server stops when it ends.\n"
           "Exit status: 0 stopped by a signal (or --help), 1 cannot listen, read the\n"
           "settings, open the accounts or the update directory, write a port file or\n"
           "wait for events, 2 bad\n"
           "options, 127 the command cannot be started, otherwise the command's status\n"
           "(128 + the signal that killed it).\n";
}

} // namespace devserver
