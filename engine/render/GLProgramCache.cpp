#include "engine/render/GLProgramCache.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/StandardShaders.h"

namespace eng {

namespace {
GLProgramCache* s_instance = nullptr;
} // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_instance) s_instance = new GLProgramCache();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

GLProgramCache::~GLProgramCache() {
    // States first: each holds its program.
    for (auto& [name, state] : m_sharedStates)
        state->release();
    for (auto& [name, program] : m_programs)
        program->release();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto found = m_programs.find(name);
    if (found != m_programs.end()) return found->second;
    return buildStandardProgram(name);
}

GLProgram* GLProgramCache::buildStandardProgram(const std::string& name) {
    const StandardShader* shader = findStandardShader(name);
    if (!shader || m_failedStandardPrograms.count(name)) return nullptr;
    GLProgram* program =
        GLProgram::createWithSources(name, shader->vertexSource, shader->fragmentSource);
    if (!program) {
        // The driver's log line is out; asking every frame would repeat it.
        m_failedStandardPrograms.insert(name);
        return nullptr;
    }
    m_programs[name] = program;
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    program->retain();
    auto found = m_programs.find(name);
    if (found != m_programs.end()) found->second->release();
    m_programs[name] = program;
    // The shared state of the old program would keep drawing with it.
    auto state = m_sharedStates.find(name);
    if (state != m_sharedStates.end() && state->second->getGLProgram() != program) {
        state->second->release();
        m_sharedStates.erase(state);
    }
}

GLProgramState* GLProgramCache::getSharedState(const std::string& name) {
    auto found = m_sharedStates.find(name);
    if (found != m_sharedStates.end()) return found->second;
    GLProgram* program = getGLProgram(name);
    if (!program) return nullptr;
    GLProgramState* state = GLProgramState::create(program);
    m_sharedStates[name] = state;
    return state;
}

void GLProgramCache::reloadAll() {
    // A standard program that failed on the old context may build on the new one.
    m_failedStandardPrograms.clear();
    for (auto& [name, program] : m_programs)
        program->reload();
}

} // namespace eng
