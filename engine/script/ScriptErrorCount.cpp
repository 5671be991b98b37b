/*
 * Keeps one running tally of script errors for the whole process.
 */
#include "engine/script/ScriptErrorCount.h"

namespace eng {

namespace {
long g_scriptErrors = 0;
}

void countScriptError() { ++g_scriptErrors; }

long scriptErrorCount() { return g_scriptErrors; }

} // namespace eng
