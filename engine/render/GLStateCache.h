#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

// The GL state the renderer changes most, cached so that redundant calls are
// skipped. Code that changes these behind the cache's back must call
// invalidateStateCache(). Main thread, with the context current.
namespace eng::gl {

void useProgram(GLuint program);
void bindTexture2D(GLuint texture);            // unit 0
void bindTexture2DN(int unit, GLuint texture); // leaves unit 0 active afterwards
void deleteTexture(GLuint texture);            // also forgets it in the cache
void blendFunc(GLenum src, GLenum dst);        // GL_ONE, GL_ZERO disables blending
void bindArrayBuffer(GLuint buffer);
void bindElementBuffer(GLuint buffer);

// Bits of VertexAttrib locations to enable; the others are disabled.
enum : uint32_t {
    kAttribFlagPosition = 1u << 0,
    kAttribFlagColor = 1u << 1,
    kAttribFlagTexCoord = 1u << 2,
    kAttribFlagPosColorTex = kAttribFlagPosition | kAttribFlagColor | kAttribFlagTexCoord,
};
void enableVertexAttribs(uint32_t flags);

// Forgets everything cached (after a new context, or foreign GL calls).
void invalidateStateCache();

} // namespace eng::gl
