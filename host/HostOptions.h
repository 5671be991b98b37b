#pragma once

#include <string>

// The command line of mobrel-run.
struct HostOptions {
    std::string scriptRoot;
    std::string writableDir; // empty: the per-user default
    long frames = -1;        // -1: until a script calls host.quit
    double fixedDt = -1;     // seconds per frame; -1: real elapsed time
    bool strict = false;     // a script error makes the exit status non-zero
    bool checkArgs = false;  // log bound calls skipped for an argument that does not convert
    int frameWidth = 960;    // pixels of the frame (the GL surface)
    int frameHeight = 640;
    std::string screenshotPath; // the last frame is saved here at exit; empty: none
    std::string packagePath;    // the zip standing in for the application package; empty: none
    std::string inputPath;      // touches and keys to play at given frames; empty: none
    bool window = false;        // a desktop window instead of the headless view
    bool watch = false;         // reload the scripts when one under the script root changes
    bool help = false;
};

// The exit status of a --strict run that met a script error, when no
// script chose a non-zero status of its own.
constexpr int kScriptErrorStatus = 3;

// Parses argv into options; returns "" or a one-line description of what is wrong.
std::string ParseHostOptions(int argc, char** argv, HostOptions& options);

extern const char kHostUsage[];
