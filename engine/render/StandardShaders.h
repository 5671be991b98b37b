#pragma once

#include <string>

namespace eng {

// The GLSL ES 1.00 sources of one standard program of GLProgram.
struct StandardShader {
    const char* name;
    const char* vertexSource;
    const char* fragmentSource;
};

// The sources of the standard program of that name; null for another name.
const StandardShader* findStandardShader(const std::string& name);

} // namespace eng
