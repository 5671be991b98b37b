/*
 * Remembers the program, the 2D texture of each unit, blending, the two buffer bindings and the
 * enabled vertex attributes, so that a call which would change nothing is dropped. The setters
 * compare their argument with one shared State, call GL on a difference, then record the new
 * value. Unit 0 is made active again after work on another unit, which lets bindTexture2D() skip
 * selecting it.
 */
#include "engine/render/GLStateCache.h"

namespace eng::gl {

namespace {

// Marks a binding the cache does not know (after invalidateStateCache()): the
// next call sets it whatever the value.
constexpr GLuint kUnknown = ~0u;
// GL_TEXTURE0 + 31 is the last unit GL names; units beyond are not cached.
constexpr int kTextureUnits = 32;
// ES 2 guarantees 8 vertex attributes; flags above them are ignored.
constexpr uint32_t kAttribMask = 0xffu;

struct State {
    GLuint program = kUnknown;
    GLuint textures[kTextureUnits];
    // False means the active unit is not known to be 0, so the next activateUnitZero() selects it.
    bool unitZeroActive = false;
    bool blendKnown = false;
    bool blendEnabled = false;
    GLenum blendSrc = kUnknown;
    GLenum blendDst = kUnknown;
    GLuint arrayBuffer = kUnknown;
    GLuint elementBuffer = kUnknown;
    bool attribsKnown = false;
    uint32_t attribs = 0;

    // Without this loop the array would not start as unknown; 0 would not do, since it is a real
    // value meaning no texture bound.
    State() {
        for (GLuint& texture : textures)
            texture = kUnknown;
    }
};

State& state() {
    static State current;
    return current;
}

void activateUnitZero() {
    State& s = state();
    if (s.unitZeroActive) return;
    glActiveTexture(GL_TEXTURE0);
    s.unitZeroActive = true;
}

void setBlending(bool enabled) {
    State& s = state();
    if (s.blendKnown && s.blendEnabled == enabled) return;
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    s.blendKnown = true;
    s.blendEnabled = enabled;
}

} // namespace

void useProgram(GLuint program) {
    State& s = state();
    if (s.program == program) return;
    glUseProgram(program);
    s.program = program;
}

void bindTexture2D(GLuint texture) {
    State& s = state();
    if (s.textures[0] == texture) return;
    activateUnitZero();
    glBindTexture(GL_TEXTURE_2D, texture);
    s.textures[0] = texture;
}

void bindTexture2DN(int unit, GLuint texture) {
    if (unit == 0) return bindTexture2D(texture);
    State& s = state();
    // A unit outside the table is still bound, but on every call, as there is no entry to compare
    // with.
    bool cached = unit > 0 && unit < kTextureUnits;
    if (cached && s.textures[unit] == texture) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (cached) s.textures[unit] = texture;
    // The active unit has just moved, so the flag is cleared first; otherwise activateUnitZero()
    // would return without calling GL.
    s.unitZeroActive = false;
    activateUnitZero();
}

void deleteTexture(GLuint texture) {
    if (texture == 0) return;
    // GL unbinds a deleted texture from every unit; the cache follows.
    for (GLuint& bound : state().textures)
        if (bound == texture) bound = 0;
    glDeleteTextures(1, &texture);
}

void blendFunc(GLenum src, GLenum dst) {
    // The factors stay recorded while blending is off, since glDisable does not change them in GL;
    // returning to the same pair costs only a glEnable.
    if (src == GL_ONE && dst == GL_ZERO) return setBlending(false);
    setBlending(true);
    State& s = state();
    if (s.blendSrc == src && s.blendDst == dst) return;
    glBlendFunc(src, dst);
    s.blendSrc = src;
    s.blendDst = dst;
}

void bindArrayBuffer(GLuint buffer) {
    State& s = state();
    if (s.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    s.arrayBuffer = buffer;
}

void bindElementBuffer(GLuint buffer) {
    State& s = state();
    if (s.elementBuffer == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    s.elementBuffer = buffer;
}

void enableVertexAttribs(uint32_t flags) {
    State& s = state();
    flags &= kAttribMask;
    // With attribs 0b111 and flags 0b001, changed is 0b110: locations 1 and 2 are disabled and 0
    // is untouched. When nothing is known, all eight are set one way or the other.
    uint32_t changed = s.attribsKnown ? (flags ^ s.attribs) : kAttribMask;
    for (GLuint location = 0; changed != 0; ++location, changed >>= 1) {
        if (!(changed & 1u)) continue;
        if (flags & (1u << location))
            glEnableVertexAttribArray(location);
        else
            glDisableVertexAttribArray(location);
    }
    s.attribs = flags;
    s.attribsKnown = true;
}

void invalidateStateCache() { state() = State(); }

} // namespace eng::gl
