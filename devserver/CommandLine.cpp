#include "devserver/CommandLine.h"

namespace devserver {

namespace {

bool parsePort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long value = std::stoul(text);
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::string& arg, const std::string& name, int argc, const char* const* argv,
                 int& i, std::string& value, std::string& error) {
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

bool isOption(const std::string& arg, const std::string& name) {
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

} // namespace

bool CommandLine::parse(int argc, const char* const* argv, CommandLine& options,
                        std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        if (arg == "--") {
            options.command.assign(argv + i + 1, argv + argc);
            if (options.command.empty()) {
                error = "-- needs a command to run";
                return false;
            }
            return true;
        }
        if (arg == "--help" || arg == "-h") {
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
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

const char* CommandLine::usage() {
    return "usage: mobrel-devserver [--port N] [--port-file FILE] [--verbose] [-- COMMAND "
           "[ARGS...]]\n"
           "\n"
           "A local game server for developing game scripts. It listens on 127.0.0.1 and\n"
           "speaks the demo's protocol (examples/demo/network/Protocol.xml).\n"
           "\n"
           "  --port N          port to listen on; 0 (the default) lets the system pick\n"
           "  --port-file FILE  write the port, one line, to FILE once listening\n"
           "  --verbose         log every message in and out\n"
           "  --help            show this text\n"
           "  -- COMMAND ARGS   run COMMAND with MOBREL_GAME_HOST and MOBREL_GAME_PORT set,\n"
           "                    serve while it runs, and exit with its exit status\n"
           "\n"
           "Without a command the server runs until SIGINT or SIGTERM; with one, those\n"
           "signals go to the command and the server stops when it ends.\n"
           "Exit status: 0 stopped by a signal, 1 cannot listen, 2 bad options,\n"
           "127 the command cannot be started, otherwise the command's status.\n";
}

} // namespace devserver
