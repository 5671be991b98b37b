#include "engine/render/StandardShaders.h"

#include "engine/render/GLProgram.h"

namespace eng {

namespace {

// Colours are premultiplied throughout, so a texel is simply scaled by the
// vertex colour (which carries the node's opacity in all four channels).
const char* const kTexturedVertexMVP = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Batched quads arrive in world space: only the projection is left to apply.
const char* const kTexturedVertexWorld = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Stencils draw through this one: a texel at or below the threshold leaves no
// fragment, so it writes no stencil bit either.
const char* const kAlphaTestFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaValue;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texel;
}
)";

const char* const kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* const kColorFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

} // namespace

const StandardShader* findStandardShader(const std::string& name) {
    // Inside the function: the names live in another file, whose constants
    // must be set before this table is.
    static const StandardShader shaders[] = {
        {GLProgram::kPositionTextureColor, kTexturedVertexMVP, kTexturedFragment},
        {GLProgram::kPositionTextureColorNoMVP, kTexturedVertexWorld, kTexturedFragment},
        {GLProgram::kPositionTextureColorAlphaTest, kTexturedVertexWorld, kAlphaTestFragment},
        {GLProgram::kPositionColor, kColorVertex, kColorFragment},
    };
    for (const StandardShader& shader : shaders)
        if (name == shader.name) return &shader;
    return nullptr;
}

} // namespace eng
