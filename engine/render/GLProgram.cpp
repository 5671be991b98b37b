#include "engine/render/GLProgram.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTypes.h"

namespace eng {

const char* const GLProgram::kPositionTextureColor = "PositionTextureColor";
const char* const GLProgram::kPositionTextureColorNoMVP = "PositionTextureColorNoMVP";
const char* const GLProgram::kPositionTextureColorAlphaTest = "PositionTextureColorAlphaTest";
const char* const GLProgram::kPositionColor = "PositionColor";

namespace {

// The driver's log as one line: its lines joined, the trailing newline gone.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    return text.empty() ? "(the driver gave no log)" : text;
}

// The info log of a shader or a program (the two share the shape of their calls).
std::string infoLog(GLuint object, void (*getInteger)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getInteger(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return oneLine({});
    std::string text(length, '\0');
    GLsizei written = 0;
    getLog(object, length, &written, &text[0]);
    text.resize(written);
    return oneLine(text);
}

// A compiled shader, or 0 after the log line of the failing stage.
GLuint compile(const std::string& programName, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    const char* stage = type == GL_VERTEX_SHADER ? "vertex shader" : "fragment shader";
    log("[GL] %s: %s: %s", programName.c_str(), stage,
        infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    glDeleteShader(shader);
    return 0;
}

} // namespace

GLProgram* GLProgram::createWithSources(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource) {
    auto* program = new GLProgram(name, vertexSource, fragmentSource);
    if (!program->build()) {
        program->release();
        return nullptr;
    }
    return program;
}

GLProgram::GLProgram(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : m_name(name), m_vertexSource(vertexSource), m_fragmentSource(fragmentSource) {}

GLProgram::~GLProgram() {
    if (m_program == 0) return;
    // The cache must not keep naming it: GL may hand the id to the next program.
    gl::useProgram(0);
    glDeleteProgram(m_program);
}

bool GLProgram::build() {
    m_program = 0;
    cacheLocations();
    // Both stages are compiled even when the first fails, so that one attempt
    // logs every broken stage.
    GLuint vertexShader = compile(m_name, GL_VERTEX_SHADER, m_vertexSource);
    GLuint fragmentShader = compile(m_name, GL_FRAGMENT_SHADER, m_fragmentSource);
    if (!vertexShader || !fragmentShader) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glBindAttribLocation(program, kVertexAttribPosition, "a_position");
    glBindAttribLocation(program, kVertexAttribColor, "a_color");
    glBindAttribLocation(program, kVertexAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        log("[GL] %s: link: %s", m_name.c_str(),
            infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    cacheLocations();
    return true;
}

void GLProgram::cacheLocations() {
    m_uniforms.clear();
    if (m_program != 0) {
        GLint count = 0;
        GLint maxLength = 0;
        glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
        glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
        std::vector<char> name(maxLength > 0 ? maxLength : 1);
        for (GLint index = 0; index < count; ++index) {
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(m_program, index, static_cast<GLsizei>(name.size()), nullptr, &size,
                               &type, name.data());
            std::string uniform = name.data();
            GLint location = glGetUniformLocation(m_program, uniform.c_str());
            m_uniforms[uniform] = location;
            // GL names an array by its first element; GLSL code names it bare.
            if (uniform.size() > 3 && uniform.compare(uniform.size() - 3, 3, "[0]") == 0)
                m_uniforms[uniform.substr(0, uniform.size() - 3)] = location;
        }
    }
    m_mvpLocation = getUniformLocation("u_MVPMatrix");
    m_projectionLocation = getUniformLocation("u_PMatrix");
    // u_texture needs no call: GL starts every uniform at 0, and for a
    // sampler that is texture unit 0.
}

void GLProgram::use() { gl::useProgram(m_program); }

GLint GLProgram::getUniformLocation(const std::string& uniform) const {
    auto found = m_uniforms.find(uniform);
    if (found != m_uniforms.end()) return found->second;
    // Elements past the first of an array are not listed; GL knows them.
    if (m_program != 0 && uniform.find('[') != std::string::npos)
        return glGetUniformLocation(m_program, uniform.c_str());
    return -1;
}

GLint GLProgram::getAttribLocation(const std::string& attribute) const {
    if (m_program == 0) return -1;
    return glGetAttribLocation(m_program, attribute.c_str());
}

void GLProgram::setBuiltins(const Mat4& projection, const Mat4& modelView) {
    if (m_mvpLocation >= 0) setUniform(m_mvpLocation, projection * modelView);
    if (m_projectionLocation >= 0) setUniform(m_projectionLocation, projection);
}

void GLProgram::setUniform(GLint location, float value) {
    if (location >= 0) glUniform1f(location, value);
}

void GLProgram::setUniform(GLint location, float x, float y) {
    if (location >= 0) glUniform2f(location, x, y);
}

void GLProgram::setUniform(GLint location, float x, float y, float z) {
    if (location >= 0) glUniform3f(location, x, y, z);
}

void GLProgram::setUniform(GLint location, float x, float y, float z, float w) {
    if (location >= 0) glUniform4f(location, x, y, z, w);
}

void GLProgram::setUniform(GLint location, int value) {
    if (location >= 0) glUniform1i(location, value);
}

void GLProgram::setUniform(GLint location, const Mat4& value) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, value.m);
}

bool GLProgram::reload() {
    // The old id belonged to the lost context; deleting it now could delete
    // a new object that was handed the same number.
    return build();
}

} // namespace eng
