/*
 * Sends log text to stderr, flushing after each line, and lets detail lines through only while one
 * process-wide flag is set.
 */
#include "devserver/Log.h"

#include <cstdio>

namespace devserver {

namespace {
bool g_verbose = false;
}

void setVerbose(bool on) { g_verbose = on; }

bool verbose() { return g_verbose; }

void logLine(const std::string& text) {
    std::fprintf(stderr, "mobrel-devserver: %s\n", text.c_str());
    std::fflush(stderr);
}

void logDetail(const std::string& text) {
    if (g_verbose) logLine(text);
}

} // namespace devserver
