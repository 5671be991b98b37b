#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class GLProgram;

// A program with the values of its own uniforms. Nodes draw with a state; the
// standard states are shared (so the quads of many sprites batch), a node
// with uniforms of its own makes one for itself.
class GLProgramState : public Ref {
public:
    using UniformCallback = std::function<void(GLProgram* program, GLint location)>;

    // A new state of the program (retained by the state).
    static GLProgramState* create(GLProgram* program);
    // The shared state of a program of the program cache; null for an
    // unknown name.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return m_program; }

    // Values applied on every apply(); unknown uniforms are ignored (the
    // location is looked up when the value is set and again after a reload).
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, Vec2 value);
    void setUniformVec3(const std::string& name, Vec3 value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformInt(const std::string& name, int value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // A texture bound to `unit` (1 and up; unit 0 is the node's texture) and
    // the sampler set to that unit.
    void setUniformTexture(const std::string& name, GLuint textureId, int unit);
    // Called on every apply() with the uniform's location, for values that
    // change per draw.
    void setUniformCallback(const std::string& name, UniformCallback callback);
    // -1 when the program has no such attribute.
    GLint getAttribLocation(const std::string& name) const;

    // Uses the program, sets its built-ins and this state's uniforms.
    void apply(const Mat4& projection, const Mat4& modelView);

private:
    struct UniformValue {
        enum class Kind { Float, Vec2, Vec3, Vec4, Int, Mat4, Texture, Callback } kind;
        float values[16] = {};
        int integer = 0;
        GLuint texture = 0;
        UniformCallback callback;
    };

    explicit GLProgramState(GLProgram* program);
    UniformValue& valueFor(const std::string& name, UniformValue::Kind kind);

    GLProgram* m_program;
    std::map<std::string, UniformValue> m_uniforms;
};

} // namespace eng
