/*
 * Keeps a set of uniform values by name for one GLProgram and sends them to GL when something is
 * about to be drawn. The setters only record a value and its kind; no GL call happens until
 * apply() makes the program current, sets the built-ins and then uploads the recorded values.
 * States can be made singly or taken from GLProgramCache, which hands the same one to everybody
 * asking for a name.
 */
#include "engine/render/GLProgramState.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"

namespace eng {

// The caller owns the reference it gets back; GLProgramCache stores it without a further retain
// and releases it later.
GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    return new GLProgramState(program);
}

// The cache keeps ownership, and a value set on this state shows in everything drawn with it. Null
// when the cache has no program for the name.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return GLProgramCache::getInstance()->getSharedState(name);
}

// The program must not be null, which create() checks. The retain keeps it alive even after the
// cache replaces it under its name.
GLProgramState::GLProgramState(GLProgram* program) : m_program(program) { m_program->retain(); }

GLProgramState::~GLProgramState() { m_program->release(); }

GLProgramState::UniformValue& GLProgramState::valueFor(const std::string& name,
                                                       UniformValue::Kind kind) {
    // Adds an entry on first use. A later set under the same name reuses it, and the new kind
    // decides which field apply() reads.
    UniformValue& value = m_uniforms[name];
    value.kind = kind;
    return value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    valueFor(name, UniformValue::Kind::Float).values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, Vec2 value) {
    UniformValue& uniform = valueFor(name, UniformValue::Kind::Vec2);
    uniform.values[0] = value.x;
    uniform.values[1] = value.y;
}

void GLProgramState::setUniformVec3(const std::string& name, Vec3 value) {
    UniformValue& uniform = valueFor(name, UniformValue::Kind::Vec3);
    uniform.values[0] = value.x;
    uniform.values[1] = value.y;
    uniform.values[2] = value.z;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    UniformValue& uniform = valueFor(name, UniformValue::Kind::Vec4);
    uniform.values[0] = x;
    uniform.values[1] = y;
    uniform.values[2] = z;
    uniform.values[3] = w;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    valueFor(name, UniformValue::Kind::Int).integer = value;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    UniformValue& uniform = valueFor(name, UniformValue::Kind::Mat4);
    std::copy(std::begin(value.m), std::end(value.m), uniform.values);
}

void GLProgramState::setUniformTexture(const std::string& name, GLuint textureId, int unit) {
    // A rejected call returns before valueFor(), so an earlier value under this name stays as it
    // was.
    if (unit < 1) {
        log("[GL] %s: texture unit %d for %s: unit 0 is the node's texture, use 1 and up",
            m_program->getName().c_str(), unit, name.c_str());
        return;
    }
    UniformValue& uniform = valueFor(name, UniformValue::Kind::Texture);
    uniform.texture = textureId;
    uniform.integer = unit;
}

void GLProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    valueFor(name, UniformValue::Kind::Callback).callback = std::move(callback);
}

GLint GLProgramState::getAttribLocation(const std::string& name) const {
    return m_program->getAttribLocation(name);
}

void GLProgramState::apply(const Mat4& projection, const Mat4& modelView) {
    // Must come first: glUniform calls act on the current program.
    m_program->use();
    // Set before the recorded values, so one recorded as "u_MVPMatrix" overrides the built-in.
    m_program->setBuiltins(projection, modelView);
    // Locations are asked of the program on every apply, never kept here: a
    // reload after a context loss may place the uniforms anew.
    for (auto& [name, value] : m_uniforms) {
        GLint location = m_program->getUniformLocation(name);
        // The uniform is not active in this program; for a texture this skips the bind too.
        if (location < 0) continue;
        const float* v = value.values;
        switch (value.kind) {
        case UniformValue::Kind::Float:
            m_program->setUniform(location, v[0]);
            break;
        case UniformValue::Kind::Vec2:
            m_program->setUniform(location, v[0], v[1]);
            break;
        case UniformValue::Kind::Vec3:
            m_program->setUniform(location, v[0], v[1], v[2]);
            break;
        case UniformValue::Kind::Vec4:
            m_program->setUniform(location, v[0], v[1], v[2], v[3]);
            break;
        case UniformValue::Kind::Int:
            m_program->setUniform(location, value.integer);
            break;
        case UniformValue::Kind::Mat4:
            glUniformMatrix4fv(location, 1, GL_FALSE, v);
            break;
        case UniformValue::Kind::Texture:
            // The sampler receives the unit number, not the texture id: texture 7 on unit 2 is
            // bound to unit 2 and the uniform is set to 2.
            gl::bindTexture2DN(value.integer, value.texture);
            m_program->setUniform(location, value.integer);
            break;
        case UniformValue::Kind::Callback:
            if (value.callback) value.callback(m_program, location);
            break;
        }
    }
}

} // namespace eng
