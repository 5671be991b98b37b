#pragma once

namespace eng {

// Called with the message of a failed assertion. The script engine installs
// one: while a script runs it records the failure and raises a script error
// (so it does not return); otherwise it returns.
using ScriptAssertHandler = void (*)(const char* message);
void setScriptAssertHandler(ScriptAssertHandler handler);

// A failed assertion: logged, handed to the script assert handler, and when
// that returns (no script running) the process aborts.
[[noreturn]] void assertFailed(const char* file, int line, const char* message);

} // namespace eng

#define ENG_ASSERT(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) ::eng::assertFailed(__FILE__, __LINE__, message);                        \
    } while (0)
