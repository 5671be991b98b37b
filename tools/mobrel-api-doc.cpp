// mobrel-api-doc: writes the Lua API reference (lua-api.md) and the LuaLS
// annotation stubs (mobrel.d.lua) from the registered binding tables, or
// checks that committed copies are current.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "engine/script/LuaApiReference.h"
#include "engine/script/LuaEngineBindings.h"
#include "host/HostScriptTable.h"
#include "tools/WholeFile.h"

namespace {

const char kUsage[] = "usage: mobrel-api-doc [--check] DOCS_DIR\n"
                      "\n"
                      "Writes DOCS_DIR/lua-api.md and DOCS_DIR/mobrel.d.lua from the binding\n"
                      "tables compiled into libmobrel. With --check nothing is written: both\n"
                      "files are compared with what would be written.\n"
                      "\n"
                      "Exit status: 0 written (with --check: both current), 1 a file is stale\n"
                      "or cannot be read (--check) or cannot be written, 2 usage error.\n";

struct Document {
    std::string fileName;
    std::string text;
};

// Builds both texts from one class list: the engine's classes, the module's, then two single
// bindings. check and write both take their content from here, so what one writes is what the
// other expects.
std::vector<Document> documents() {
    std::vector<const eng::BindingClass*> classes = eng::engineBindingClasses();
    const auto& module = mobrelBindingClasses();
    classes.insert(classes.end(), module.begin(), module.end());
    classes.push_back(&CallFunManagerBinding());
    classes.push_back(&HostScriptTable::binding());
    return {{"lua-api.md", eng::luaApiReference("mobrel Lua API", classes)},
            {"mobrel.d.lua", eng::luaLsStubs(classes)}};
}

// Goes on after a bad file, so one run names both. A missing file counts as unreadable and gives
// status 1, just as a stale one does. The comparison is byte for byte, so changed line endings
// alone make a copy stale.
int check(const std::string& dir) {
    int status = 0;
    for (const Document& document : documents()) {
        std::string path = dir + "/" + document.fileName;
        std::string current;
        std::string error;
        if (!tools::readWholeFile(path, current, error)) {
            fprintf(stderr, "mobrel-api-doc: cannot read %s: %s\n", path.c_str(), error.c_str());
            status = 1;
        } else if (current != document.text) {
            fprintf(stderr, "mobrel-api-doc: %s is stale: run mobrel-api-doc %s\n", path.c_str(),
                    dir.c_str());
            status = 1;
        }
    }
    return status;
}

// Stops at the first failure, so lua-api.md may already be replaced when mobrel.d.lua cannot be
// written.
int write(const std::string& dir) {
    for (const Document& document : documents()) {
        std::string path = dir + "/" + document.fileName;
        std::string error;
        if (!tools::writeWholeFile(path, document.text, error)) {
            fprintf(stderr, "mobrel-api-doc: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        printf("wrote %s\n", path.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::string dir;
    // Arguments are judged from left to right: --check may stand before or after the directory,
    // and --help wins only if nothing before it was refused.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "-h") || !strcmp(argv[i], "--help")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (!strcmp(argv[i], "--check")) {
            checkOnly = true;
        } else if (argv[i][0] == '-' || !dir.empty()) {
            // A second directory ends up here as well as an unknown option. A directory whose name
            // begins with '-' has to be given as ./-name.
            fprintf(stderr, "mobrel-api-doc: unexpected argument '%s' (see --help)\n", argv[i]);
            return 2;
        } else {
            dir = argv[i];
        }
    }
    // An empty string given as the directory is also caught here, since dir then stays empty.
    if (dir.empty()) {
        fprintf(stderr, "mobrel-api-doc: no DOCS_DIR given (see --help)\n");
        return 2;
    }
    return checkOnly ? check(dir) : write(dir);
}
