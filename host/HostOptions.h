#pragma once

#include <string>

// The command line of mobrel-run.
struct HostOptions {
    std::string scriptRoot;
    std::string writableDir; // empty: the per-user default
    long frames = -1;        // -1: until a script calls host.quit
    double fixedDt = -1;     // seconds per frame; -1: real elapsed time
    bool help = false;
};

// Parses argv into options; returns "" or a one-line description of what is wrong.
std::string ParseHostOptions(int argc, char** argv, HostOptions& options);

extern const char kHostUsage[];
