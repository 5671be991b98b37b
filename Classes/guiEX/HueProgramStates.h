#pragma once

#include <array>
#include <functional>

namespace eng {
class GLProgram;
class GLProgramState;
} // namespace eng

// The program states of the hue program, one per colour matrix and opacity:
// hue sprites that show the same matrix draw with the same state, so their
// quads batch like those of plain sprites. The registry holds a reference to
// each state; a sprite drawing with one holds its own. Main thread only.
class HueProgramStates {
public:
    using Values = std::array<float, 9>;
    // Makes a new state of the program with those uniforms (one reference,
    // which the registry takes over).
    using MakeState = std::function<eng::GLProgramState*()>;

    // The state of `program` for the hue matrix (nine floats in array order)
    // and the opacity factor, made by `make` on first use. Owned by the
    // registry: retain it to keep it.
    static eng::GLProgramState* stateFor(const eng::GLProgram* program, const Values& matrix,
                                         float alpha, const MakeState& make);
    // Drops the registry's reference once nobody else holds the state, so a
    // matrix no sprite shows any more takes no memory.
    static void dropIfUnused(eng::GLProgramState* state);
};
