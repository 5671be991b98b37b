#pragma once

#include <string>

// The directory of the running executable (no trailing '/'); "" if unknown.
std::string ExecutableDirectory();

// The directory of the loaded shared object that defines symbol (as the
// dynamic linker resolves it for the program); "" when none does.
std::string LoadedObjectDirectory(const char* symbol);
