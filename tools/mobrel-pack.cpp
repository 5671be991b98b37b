// mobrel-pack: packs the game's scripts and data files into the form the
// loader unpacks, unpacks them again, and prints the format's keys.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/PackedData.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: mobrel-pack pack [--gzip] SRC_DIR OUT_DIR\n"
    "       mobrel-pack unpack FILE|DIR OUT\n"
    "       mobrel-pack key NAME\n"
    "       mobrel-pack constants\n"
    "\n"
    "pack       packs every file under SRC_DIR into the same place under OUT_DIR,\n"
    "           keyed by its path relative to SRC_DIR (as require() sees it);\n"
    "           --gzip writes gzip streams instead of zlib ones\n"
    "unpack     unpacks one file (keyed by its name as given) into the file OUT,\n"
    "           or every file under DIR into the directory OUT; plain files are copied\n"
    "key        prints the key of NAME as 8 hex digits, K[0] first\n"
    "constants  prints the format's constants\n";

// Progress lines are written every this many files, and after the last.
constexpr size_t kProgressStep = 100;

int Fail(const std::string& message) {
    fprintf(stderr, "mobrel-pack: %s\n", message.c_str());
    return 1;
}

int UsageError(const std::string& message) {
    fprintf(stderr, "mobrel-pack: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// The files under root, as paths relative to it with '/' separators, sorted.
bool ListFiles(const fs::path& root, std::vector<std::string>& names, std::string& error) {
    std::error_code code;
    fs::recursive_directory_iterator it(root, code), end;
    for (; !code && it != end; it.increment(code))
        if (it->is_regular_file())
            names.push_back(it->path().lexically_relative(root).generic_string());
    if (code) error = root.string() + ": " + code.message();
    std::sort(names.begin(), names.end());
    return !code;
}

void ShowProgress(const char* verb, size_t done, size_t total) {
    if (done % kProgressStep == 0 || done == total)
        fprintf(stderr, "mobrel-pack: %s %zu/%zu files\n", verb, done, total);
}

// Turns the bytes of one file named name into what is written.
using Transform = bool (*)(const std::string& name, std::string& bytes, bool gzip);

bool PackBytes(const std::string& name, std::string& bytes, bool gzip) {
    bytes = encodeFileData(name.c_str(), bytes, gzip);
    return !bytes.empty();
}

bool UnpackBytes(const std::string& name, std::string& bytes, bool) {
    return unpackFileData(name.c_str(), bytes);
}

int TransformFile(const fs::path& in, const fs::path& out, const std::string& name,
                  Transform transform, bool gzip) {
    std::string bytes;
    if (!ReadFile(in, bytes)) return Fail("cannot read " + in.string());
    if (!transform(name, bytes, gzip)) return Fail("cannot convert " + in.string());
    if (!WriteFile(out, bytes)) return Fail("cannot write " + out.string());
    return 0;
}

int TransformTree(const fs::path& source, const fs::path& target, const char* verb,
                  Transform transform, bool gzip) {
    if (!fs::is_directory(source)) return Fail(source.string() + " is not a directory");
    std::vector<std::string> names;
    std::string error;
    if (!ListFiles(source, names, error)) return Fail(error);
    std::error_code code;
    fs::create_directories(target, code);
    if (!fs::is_directory(target)) return Fail("cannot create " + target.string());
    for (size_t i = 0; i < names.size(); ++i) {
        if (int status =
                TransformFile(source / names[i], target / names[i], names[i], transform, gzip))
            return status;
        ShowProgress(verb, i + 1, names.size());
    }
    return 0;
}

int Pack(std::vector<std::string> arguments) {
    bool gzip = !arguments.empty() && arguments[0] == "--gzip";
    if (gzip) arguments.erase(arguments.begin());
    if (arguments.size() != 2) return UsageError("pack needs SRC_DIR and OUT_DIR");
    return TransformTree(arguments[0], arguments[1], "packed", PackBytes, gzip);
}

int Unpack(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) return UsageError("unpack needs FILE|DIR and OUT");
    if (fs::is_directory(arguments[0]))
        return TransformTree(arguments[0], arguments[1], "unpacked", UnpackBytes, false);
    return TransformFile(arguments[0], arguments[1], arguments[0], UnpackBytes, false);
}

int Key(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return UsageError("key needs NAME");
    uint32_t key = getEncodeDictionary(arguments[0].c_str());
    for (int i = 0; i < 4; ++i)
        printf("%02x", static_cast<unsigned>((key >> (8 * i)) & 0xFF));
    printf("\n");
    return 0;
}

int Constants(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return UsageError("constants takes no arguments");
    printf("c1=0x%02x c2=0x%02x seed=0x%02x\n", kPackKeyC1, kPackKeyC2, kPackDefaultSeed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return UsageError("no command given");
    std::string command = argv[1];
    std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        printf("%s", kUsage);
        return 0;
    }
    if (command == "pack") return Pack(arguments);
    if (command == "unpack") return Unpack(arguments);
    if (command == "key") return Key(arguments);
    if (command == "constants") return Constants(arguments);
    return UsageError("unknown command '" + command + "'");
}
