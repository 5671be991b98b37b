#pragma once

#include <map>
#include <set>
#include <string>

namespace eng {

class GLProgram;
class GLProgramState;

// Programs by name. The standard programs of GLProgram are made on first
// use. Main thread.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    // Releases every program and shared state (at the director's end).
    static void destroyInstance();

    // Null for an unknown name (a standard program that failed to build is
    // logged once and unknown).
    GLProgram* getGLProgram(const std::string& name);
    // Retains the program under the name, replacing one of that name.
    void addGLProgram(GLProgram* program, const std::string& name);
    // The shared program state of a cached program.
    GLProgramState* getSharedState(const std::string& name);

    // After the GL context was lost: every cached program is built again.
    void reloadAll();

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    GLProgram* buildStandardProgram(const std::string& name);

    std::map<std::string, GLProgram*> m_programs;
    std::map<std::string, GLProgramState*> m_sharedStates;
    std::set<std::string> m_failedStandardPrograms;
};

} // namespace eng
