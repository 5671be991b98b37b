#pragma once

#include <vector>

namespace eng {
class Node;
}

namespace mobrel_bench {

// Gives the director a headless view of side x side pixels (one point one
// pixel), once per program: later calls return the first call's outcome.
// False when no GL context could be made.
bool StartHeadlessDirector(int side);

// Runs a new scene holding the screens, all hidden, after `warmUpFrames`
// frames with each screen shown alone: the first frames of a process are
// slower (the driver and the heap warm up), and no screen should pay for
// them. A benchmark then shows the screen it measures.
void RunHiddenScreens(const std::vector<eng::Node*>& screens, int warmUpFrames);

} // namespace mobrel_bench
