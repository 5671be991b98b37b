#pragma once

// The program's log: one line per event on stderr, each starting with the
// program's name. Detail lines appear only when verbose output is on.

#include <string>

namespace devserver {

// Turns the detail lines on or off (off at start).
void setVerbose(bool on);
bool verbose();

// Writes "mobrel-devserver: <text>" to stderr.
void logLine(const std::string& text);
// As logLine, when verbose output is on.
void logDetail(const std::string& text);

} // namespace devserver
