// mobrel-api-doc: writes the Lua API reference (lua-api.md) and the LuaLS
// annotation stubs (mobrel.d.lua) from the registered binding tables, or
// checks that committed copies are current.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "engine/script/LuaApiReference.h"
#include "engine/script/LuaEngineBindings.h"
#include "host/HostScriptTable.h"

namespace {

const char kUsage[] = "usage: mobrel-api-doc [--check] DOCS_DIR\n"
                      "\n"
                      "Writes DOCS_DIR/lua-api.md and DOCS_DIR/mobrel.d.lua from the binding\n"
                      "tables compiled into libmobrel. With --check nothing is written: the exit\n"
                      "status is 1 when either file differs from what would be written.\n";

struct Document {
    std::string fileName;
    std::string text;
};

std::vector<Document> documents() {
    std::vector<const eng::BindingClass*> classes = eng::engineBindingClasses();
    const auto& module = mobrelBindingClasses();
    classes.insert(classes.end(), module.begin(), module.end());
    classes.push_back(&CallFunManagerBinding());
    classes.push_back(&HostScriptTable::binding());
    return {{"lua-api.md", eng::luaApiReference("mobrel Lua API", classes)},
            {"mobrel.d.lua", eng::luaLsStubs(classes)}};
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int check(const std::string& dir) {
    int status = 0;
    for (const Document& document : documents()) {
        std::string path = dir + "/" + document.fileName;
        std::string current;
        if (!readFile(path, current) || current != document.text) {
            fprintf(stderr, "mobrel-api-doc: %s is stale: run mobrel-api-doc %s\n", path.c_str(),
                    dir.c_str());
            status = 1;
        }
    }
    return status;
}

int write(const std::string& dir) {
    for (const Document& document : documents()) {
        std::string path = dir + "/" + document.fileName;
        if (!writeFile(path, document.text)) {
            fprintf(stderr, "mobrel-api-doc: cannot write %s\n", path.c_str());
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
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "-h") || !strcmp(argv[i], "--help")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (!strcmp(argv[i], "--check")) {
            checkOnly = true;
        } else if (argv[i][0] == '-' || !dir.empty()) {
            fprintf(stderr, "mobrel-api-doc: unexpected argument '%s' (see --help)\n", argv[i]);
            return 2;
        } else {
            dir = argv[i];
        }
    }
    if (dir.empty()) {
        fprintf(stderr, "mobrel-api-doc: no DOCS_DIR given (see --help)\n");
        return 2;
    }
    return checkOnly ? check(dir) : write(dir);
}
