/*
 * Shares program states between users with equal uniforms through one static map. stateFor looks a
 * state up by program, matrix and opacity, or makes and stores it; dropIfUnused takes it out
 * again.
 */
#include "Classes/guiEX/HueProgramStates.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "engine/render/GLProgramState.h"

namespace {

// The values' bit patterns: equal keys upload equal uniforms, and every
// float (-0, NaN) orders.
using Bits = std::array<std::uint32_t, 10>;
using Key = std::pair<const eng::GLProgram*, Bits>;

std::map<Key, eng::GLProgramState*>& registry() {
    static std::map<Key, eng::GLProgramState*> states;
    return states;
}

Key keyOf(const eng::GLProgram* program, const HueProgramStates::Values& matrix, float alpha) {
    Key key{program, {}};
    std::memcpy(key.second.data(), matrix.data(), sizeof(matrix));
    std::memcpy(&key.second[9], &alpha, sizeof(alpha));
    return key;
}

} // namespace

eng::GLProgramState* HueProgramStates::stateFor(const eng::GLProgram* program, const Values& matrix,
                                                float alpha, const MakeState& make) {
    auto& states = registry();
    Key key = keyOf(program, matrix, alpha);
    auto entry = states.find(key);
    if (entry != states.end()) return entry->second;
    eng::GLProgramState* state = make();
    // A failed make is not stored, so the next request for these values tries again.
    if (state) states.emplace(key, state);
    return state;
}

void HueProgramStates::dropIfUnused(eng::GLProgramState* state) {
    // A count of 1 is the registry's own reference, so a sprite has to release its own before
    // calling, or the state stays.
    if (!state || state->getReferenceCount() > 1) return;
    auto& states = registry();
    for (auto entry = states.begin(); entry != states.end(); ++entry) {
        if (entry->second != state) continue;
        // Erased before the release, so the map never holds a pointer to a freed state.
        states.erase(entry);
        state->release();
        return;
    }
}
