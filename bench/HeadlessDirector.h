#pragma once

namespace mobrel_bench {

// Gives the director a headless view of side x side pixels (one point one
// pixel), once per program: later calls return the first call's outcome.
// False when no GL context could be made.
bool StartHeadlessDirector(int side);

} // namespace mobrel_bench
