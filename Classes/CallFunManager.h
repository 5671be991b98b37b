#pragma once

#include <map>

// The process-wide registry through which scripts hand callback functions to
// native widgets as small indices. An index (1, 2, ...) names a script
// handler id of the engine's handler registry; 0 never names one. Entries are
// never removed. Main thread only.
class CallFunManager {
public:
    // The index of handler: its existing index, or the next new one.
    static int setFunction(int handler);
    // The handler id recorded for index, or 0.
    static int getFunction(int index);
    // The index recorded for handler, or 0.
    static int getIndex(int handler);

private:
    static std::map<int, int> s_indexToHandler;
    static std::map<int, int> s_handlerToIndex;
    static int s_lastIndex;
};
