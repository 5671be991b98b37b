#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// A linked GLSL ES 1.00 program made from vertex and fragment sources. The
// attributes a_position, a_color and a_texCoord are bound to the locations of
// VertexAttrib before linking. The sources are kept, so the program can be
// made again after the GL context was lost.
//
// Built-in uniforms a program may declare (set by use() and setBuiltins()):
//   u_MVPMatrix  mat4       projection * model-view
//   u_PMatrix    mat4       projection only (vertices already in world space)
//   u_texture    sampler2D  texture unit 0
//   u_alphaValue float      the alpha-test threshold (a program state sets it; 0 until then)
class GLProgram : public Ref {
public:
    // Names of the standard programs in the program cache.
    // u_MVPMatrix:
    static const char* const kPositionTextureColor;
    // u_PMatrix, the batched quads:
    static const char* const kPositionTextureColorNoMVP;
    // u_PMatrix, discards texels of alpha <= u_alphaValue:
    static const char* const kPositionTextureColorAlphaTest;
    // u_MVPMatrix, vertex colour only:
    static const char* const kPositionColor;

    // Compiles and links; null on failure, with the driver's log in one
    // engine log line per stage that failed ("[GL] <name>: vertex shader: ...").
    static GLProgram* createWithSources(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource);
    ~GLProgram() override;

    const std::string& getName() const { return m_name; }
    GLuint getProgram() const { return m_program; }
    // Makes it the current program (through the GL state cache).
    void use();
    // -1 when the program has no such active uniform or attribute.
    GLint getUniformLocation(const std::string& uniform) const;
    GLint getAttribLocation(const std::string& attribute) const;
    // Sets the built-ins the program declares.
    void setBuiltins(const Mat4& projection, const Mat4& modelView);

    void setUniform(GLint location, float value);
    void setUniform(GLint location, float x, float y);
    void setUniform(GLint location, float x, float y, float z);
    void setUniform(GLint location, float x, float y, float z, float w);
    void setUniform(GLint location, int value);
    void setUniform(GLint location, const Mat4& value);

    // Compiles and links again from the kept sources (after a context loss);
    // false, with the log line, if that fails.
    bool reload();

private:
    GLProgram(const std::string& name, const std::string& vertexSource,
              const std::string& fragmentSource);
    bool build();
    void cacheLocations();

    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    GLuint m_program = 0;
    GLint m_mvpLocation = -1;
    GLint m_projectionLocation = -1;
    std::unordered_map<std::string, GLint> m_uniforms;
};

} // namespace eng
