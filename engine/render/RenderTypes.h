#pragma once

#include <GLES2/gl2.h>

#include "engine/base/Color.h"

namespace eng {

// One vertex of a textured quad: position, colour, texture coordinate. The
// attribute order is the vertex layout the standard programs read.
struct TexturedVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    Color4B color;
    float u = 0;
    float v = 0;
};

// The four corners of a quad; drawn as the triangles (tl, bl, tr) and
// (tr, bl, br).
struct TexturedQuad {
    TexturedVertex tl;
    TexturedVertex bl;
    TexturedVertex tr;
    TexturedVertex br;
};

// Source and destination factors of glBlendFunc.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    bool operator==(BlendFunc other) const { return src == other.src && dst == other.dst; }
    bool operator!=(BlendFunc other) const { return !(*this == other); }

    // Premultiplied alpha, the engine's default for textures.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    // Source replaces destination (GL_ONE, GL_ZERO).
    static const BlendFunc DISABLE;
};

// The attribute locations every program binds before linking.
enum VertexAttrib : GLuint {
    kVertexAttribPosition = 0,
    kVertexAttribColor = 1,
    kVertexAttribTexCoord = 2,
};

} // namespace eng
