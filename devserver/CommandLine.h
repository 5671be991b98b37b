#pragma once

// The program's options:
//   mobrel-devserver [--port N] [--port-file FILE] [--verbose]
//                    [--max-output BYTES] [--frame-timeout SECONDS]
//                    [--idle-timeout SECONDS]
//                    [--settings FILE [--http-port N] [--http-port-file FILE]
//                     [--data DIR] [--token-lifetime SECONDS]
//                     [--time-window SECONDS]]
//                    [--updates DIR]
//                    [--help] [-- COMMAND [ARGS...]]

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/AccountOptions.h"
#include "devserver/ClientLimits.h"

namespace devserver {

struct CommandLine {
    uint16_t port = 0;
    std::string portFile;
    bool verbose = false;
    bool help = false;
    ClientLimits limits;
    AccountOptions accounts;
    // Published under "Resources/" of the HTTP server; empty: none.
    std::string updatesDirectory;
    // The command to run against the server; empty to serve until a signal.
    std::vector<std::string> command;

    // Fills options from argv. False with a one-line reason in error.
    static bool parse(int argc, const char* const* argv, CommandLine& options, std::string& error);
    // The --help text.
    static const char* usage();
};

} // namespace devserver
