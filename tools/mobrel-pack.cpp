// mobrel-pack: packs the game's scripts and data files into the form the
// loader unpacks, unpacks them again, and prints the format's keys.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/PackedData.h"
#include "tools/SourceTree.h"
#include "tools/WholeFile.h"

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
    "           images, sprite sheets and fonts (.png .jpg .jpeg .plist .ttf .ttc\n"
    "           .otf), which the engine reads unpacked, are copied as they are;\n"
    "           --gzip writes gzip streams instead of zlib ones\n"
    "unpack     unpacks one file (keyed by its name as given) into the file OUT,\n"
    "           or every file under DIR into the directory OUT; plain files are copied\n"
    "key        prints the key of NAME as 8 hex digits, K[0] first\n"
    "constants  prints the format's constants\n"
    "\n"
    "Symlinks are followed. Each entry that cannot be taken (a dangling symlink,\n"
    "a file that cannot be read, a FIFO, a directory that cannot be listed) is\n"
    "one line on standard error, and the other files are still done.\n"
    "\n"
    "Exit status: 0 every file done, 1 a file or directory could not be read,\n"
    "converted or written, 2 usage error.\n";

// Progress lines are written every this many files, and after the last.
constexpr size_t kProgressStep = 100;
// The largest content encodeFileData packs; it gives "" for more.
constexpr size_t kLargestPackable = (size_t{1} << 31) - 1;

void Report(const std::string& message) { fprintf(stderr, "mobrel-pack: %s\n", message.c_str()); }

// Returns the exit status, so that a command can report and leave in one statement.
int Fail(const std::string& message) {
    Report(message);
    return 1;
}

int UsageError(const std::string& message) {
    fprintf(stderr, "mobrel-pack: %s\n%s", message.c_str(), kUsage);
    return 2;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Why path is not a directory to read, or "" when it is one.
std::string NotADirectory(const fs::path& path) {
    struct stat info;
    // stat follows symlinks, so a link to a directory passes, and a dangling one gives the
    // system's reason.
    if (stat(path.c_str(), &info) != 0)
        return "cannot read " + Quoted(path) + ": " + strerror(errno);
    if (!S_ISDIR(info.st_mode)) return Quoted(path) + " is not a directory";
    return "";
}

bool CreateDirectories(const fs::path& path, std::string& error) {
    std::error_code code;
    fs::create_directories(path, code);
    // The return value of create_directories is no help, being false also when the directory
    // already exists. is_directory settles it; if it says no without an error code, something else
    // holds that name, hence ENOTDIR.
    if (!code && fs::is_directory(path, code)) return true;
    error = "cannot create " + Quoted(path) + ": " +
            (code ? code.message() : std::string(strerror(ENOTDIR)));
    return false;
}

void ShowProgress(const char* verb, size_t done, size_t total) {
    // With 250 files this gives lines at 100, 200 and 250. Failed files count as done too.
    if (done % kProgressStep == 0 || done == total)
        fprintf(stderr, "mobrel-pack: %s %zu/%zu files\n", verb, done, total);
}

// Turns the bytes of one file named name into what is written; false with
// the reason in error.
using Transform = bool (*)(const std::string& name, std::string& bytes, bool gzip,
                           std::string& error);

// Images, sprite sheets and fonts are read by the engine as they are (only
// scripts and the protocol table go through the unpacking read), so they
// are copied, not packed.
bool IsReadUnpacked(const std::string& name) {
    static const char* const kPlainSuffixes[] = {".png", ".jpg", ".jpeg", ".plist",
                                                 ".ttf", ".ttc", ".otf"};
    // Only the last suffix counts: "a.png.lua" gives ".lua" and is packed, while "A.PNG" matches
    // once lowered. A file named just ".png" has no extension for fs::path, so it is packed too.
    std::string lower = fs::path(name).extension().string();
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for non-ASCII bytes, hence the cast to unsigned char.
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (const char* suffix : kPlainSuffixes)
        if (lower == suffix) return true;
    return false;
}

bool PackBytes(const std::string& name, std::string& bytes, bool gzip, std::string& error) {
    if (IsReadUnpacked(name)) return true;
    // Taken before bytes is overwritten: the result is empty on failure, and the original size is
    // what picks the reason.
    size_t size = bytes.size();
    bytes = encodeFileData(name.c_str(), bytes, gzip);
    if (!bytes.empty()) return true;
    error = size > kLargestPackable ? "the file passes 2 GiB" : "zlib could not compress it";
    return false;
}

// The name must be the one used for packing, since it is handed over with the bytes to unpack them
// in place. The gzip flag is ignored and is there only to fit Transform.
bool UnpackBytes(const std::string& name, std::string& bytes, bool, std::string& error) {
    if (unpackFileData(name.c_str(), bytes)) return true;
    error =
        "its stream does not inflate (damaged, or packed under a name other than '" + name + "')";
    return false;
}

// One line, and false, when the file cannot be read, converted or written.
bool TransformFile(const fs::path& in, const fs::path& out, const std::string& name,
                   Transform transform, bool gzip) {
    // The steps run in order and the first failure ends the chain with its one line. Nothing is
    // created or emptied until the input has been read and converted, so a bad input leaves an
    // existing output as it was. An out without a directory part, such as "a.lua", skips the
    // directory step, as there is no parent to create.
    std::string bytes;
    std::string error;
    if (!tools::readWholeFile(in, bytes, error))
        Report("cannot read " + Quoted(in) + ": " + error);
    else if (!transform(name, bytes, gzip, error))
        Report("cannot convert " + Quoted(in) + ": " + error);
    else if (out.has_parent_path() && !CreateDirectories(out.parent_path(), error))
        Report(error);
    else if (!tools::writeWholeFile(out, bytes, error))
        Report("cannot write " + Quoted(out) + ": " + error);
    else
        return true;
    return false;
}

// Every file of the tree is done even when some fail: one run shows all
// that needs mending.
int TransformTree(const fs::path& source, const fs::path& target, const char* verb,
                  Transform transform, bool gzip) {
    std::string error = NotADirectory(source);
    if (!error.empty()) return Fail(error);
    tools::SourceTree tree(source);
    if (!CreateDirectories(target, error)) return Fail(error);
    for (const std::string& problem : tree.problems())
        Report(problem);
    const std::vector<std::string>& names = tree.files();
    // Entries the listing could not take count as failures from the start, so one of them makes
    // the exit status 1 even if every file converts. With 2 problems and 1 failure among 10 files,
    // the last line says "3 of 12 entries not packed".
    size_t failed = tree.problems().size();
    for (size_t i = 0; i < names.size(); ++i) {
        // The relative name serves as place and as key: "ui/menu.lua" is read from
        // source/ui/menu.lua, written to target/ui/menu.lua and converted under "ui/menu.lua".
        if (!TransformFile(source / names[i], target / names[i], names[i], transform, gzip))
            ++failed;
        ShowProgress(verb, i + 1, names.size());
    }
    if (failed == 0) return 0;
    return Fail(std::to_string(failed) + " of " +
                std::to_string(names.size() + tree.problems().size()) + " entries not " + verb);
}

// Takes its own copy of the arguments because the option is erased from it. --gzip is recognised
// only in first place; after the directories it makes a third argument and so a usage error.
int Pack(std::vector<std::string> arguments) {
    bool gzip = !arguments.empty() && arguments[0] == "--gzip";
    if (gzip) arguments.erase(arguments.begin());
    if (arguments.size() != 2) return UsageError("pack needs SRC_DIR and OUT_DIR");
    return TransformTree(arguments[0], arguments[1], "packed", PackBytes, gzip);
}

int Unpack(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) return UsageError("unpack needs FILE|DIR and OUT");
    // An empty reason means a directory. Everything else, a missing path included, goes on as a
    // single file, and the read in TransformFile then reports what is wrong.
    if (NotADirectory(arguments[0]).empty())
        return TransformTree(arguments[0], arguments[1], "unpacked", UnpackBytes, false);
    // Here the name is the path as typed, not one relative to a tree. A file packed as
    // "ui/menu.lua" therefore has to be named just so, from within the packed directory, rather
    // than as "out/ui/menu.lua".
    return TransformFile(arguments[0], arguments[1], arguments[0], UnpackBytes, false) ? 0 : 1;
}

int Key(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return UsageError("key needs NAME");
    uint32_t key = getEncodeDictionary(arguments[0].c_str());
    // Lowest byte first: a key of 0x12345678 prints as 78563412.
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
    // The check of argc above keeps this range valid; with a command and nothing after it, the
    // range is empty.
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
