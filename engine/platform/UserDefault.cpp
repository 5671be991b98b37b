#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

InstanceHolder<UserDefault> g_instance;

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootElement = "userDefault";
constexpr const char* kEntryElement = "entry";

using Values = std::map<std::string, std::string>;

// charconv is locale-independent, and its shortest form of a float or double
// reads back as the same value.
template <typename T> std::string formatNumber(T value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <typename T> std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

std::optional<bool> parseBoolWord(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<double> parseNumber(const std::string& text) {
    if (auto number = parseWhole<double>(text)) return number;
    if (auto word = parseBoolWord(text)) return *word ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<int> parseInteger(const std::string& text) {
    if (auto whole = parseWhole<int>(text)) return whole;
    auto number = parseNumber(text);
    // Written so that NaN fails the range check too.
    if (!number || !(*number > INT_MIN - 1.0 && *number < INT_MAX + 1.0)) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<bool> parseBool(const std::string& text) {
    if (auto word = parseBoolWord(text)) return word;
    if (auto number = parseWhole<double>(text)) return *number != 0.0;
    return std::nullopt;
}

// The stored text parsed, or the fallback when it is absent or does not parse.
template <typename T, typename Parse>
T parsedOr(const std::optional<std::string>& text, T fallback, Parse parse) {
    return text ? parse(*text).value_or(fallback) : fallback;
}

std::optional<float> parseFloat(const std::string& text) {
    if (auto number = parseWhole<float>(text)) return number;
    if (auto word = parseBoolWord(text)) return *word ? 1.0f : 0.0f;
    return std::nullopt;
}

// XML cannot carry every byte (most control characters, invalid UTF-8) and
// normalises others (line ends), so text that is not printable ASCII goes
// into a hex attribute instead: "key"/"keyHex", "value"/"valueHex".
bool isPlainAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> fromHex(const char* hex) {
    size_t length = strlen(hex);
    if (length % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(length / 2);
    for (size_t i = 0; i < length; i += 2) {
        int high = hexDigitValue(hex[i]);
        int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

void writeText(tinyxml2::XMLElement* entry, const std::string& name, const std::string& text) {
    if (isPlainAscii(text))
        entry->SetAttribute(name.c_str(), text.c_str());
    else
        entry->SetAttribute((name + "Hex").c_str(), toHex(text).c_str());
}

std::optional<std::string> readText(const tinyxml2::XMLElement* entry, const std::string& name) {
    if (const char* plain = entry->Attribute(name.c_str())) return std::string(plain);
    if (const char* hex = entry->Attribute((name + "Hex").c_str())) return fromHex(hex);
    return std::nullopt;
}

std::string serialize(const Values& values) {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRootElement);
    document.InsertEndChild(root);
    for (const auto& [key, value] : values) {
        tinyxml2::XMLElement* entry = document.NewElement(kEntryElement);
        writeText(entry, "key", key);
        writeText(entry, "value", value);
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

// Entries without a readable key or value are skipped; the rest still load.
Values parseSettings(const std::string& path, const Data& data) {
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data.bytes()), data.size()) !=
        tinyxml2::XML_SUCCESS) {
        log("UserDefault: ignoring %s, it is not valid XML: %s", path.c_str(), document.ErrorStr());
        return {};
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || strcmp(root->Name(), kRootElement) != 0) {
        log("UserDefault: ignoring %s, its root element is not <%s>", path.c_str(), kRootElement);
        return {};
    }
    Values values;
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryElement); entry;
         entry = entry->NextSiblingElement(kEntryElement)) {
        auto key = readText(entry, "key");
        auto value = readText(entry, "value");
        if (key && value) values[*key] = *value;
    }
    return values;
}

// FileUtils::writeStringToFile writes "UserDefault.xml.tmp<pid>-<n>" and
// renames it over the file; a process killed in between leaves it behind.
// The writer's process id, when name is such a file.
std::optional<pid_t> writerOfTemporaryFile(std::string_view name) {
    const std::string prefix = std::string(kFileName) + ".tmp";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    name.remove_prefix(prefix.size());
    size_t dash = name.find('-');
    if (dash == std::string_view::npos || !parseWhole<unsigned>(name.substr(dash + 1)))
        return std::nullopt;
    std::optional<pid_t> pid = parseWhole<pid_t>(name.substr(0, dash));
    if (!pid || *pid <= 0) return std::nullopt;
    return pid;
}

// EPERM: it runs, under another user.
bool isProcessRunning(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Left by processes that are gone, these would pile up with every kill
// during a write. A running process's file (a second host on the same
// directory, in the middle of a write) is left to it.
void removeStaleTemporaryFiles(const std::string& directory) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
    if (!listing) return;
    while (const dirent* entry = readdir(listing.get())) {
        std::optional<pid_t> writer = writerOfTemporaryFile(entry->d_name);
        if (writer && !isProcessRunning(*writer)) unlink((directory + entry->d_name).c_str());
    }
}

// A missing file is a store that was never written; anything else that keeps
// the file from loading is logged.
Values readSettingsFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            log("UserDefault: ignoring %s, it cannot be read: %s", path.c_str(), strerror(errno));
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        log("UserDefault: ignoring %s, it is not a regular file", path.c_str());
        return {};
    }
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        log("UserDefault: ignoring %s, it cannot be read: %s", path.c_str(), strerror(errno));
        return {};
    }
    return parseSettings(path, data);
}

} // namespace

UserDefault* UserDefault::getInstance() { return g_instance.get(); }

void UserDefault::destroyInstance() { g_instance.destroy(); }

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    return parsedOr(findValue(key), defaultValue, parseBool);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return parsedOr(findValue(key), defaultValue, parseInteger);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return parsedOr(findValue(key), defaultValue, parseFloat);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return parsedOr(findValue(key), defaultValue, parseNumber);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return findValue(key).value_or(defaultValue);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    storeValue(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    storeValue(key, formatNumber(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    storeValue(key, formatNumber(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    storeValue(key, formatNumber(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    storeValue(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_values.erase(key) > 0) writeFileLocked();
}

// The file is read before the lock is taken, so no other lock (FileUtils')
// is ever taken while this one is held. Two threads racing here both read
// the file; the first to lock installs its result.
void UserDefault::ensureLoaded() {
    if (m_loaded.load(std::memory_order_acquire)) return;
    std::string directory = FileUtils::getInstance()->getWritablePath();
    removeStaleTemporaryFiles(directory);
    std::string path = directory + kFileName;
    Values values = readSettingsFile(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_loaded.load(std::memory_order_relaxed)) return;
    m_path = std::move(path);
    m_values = std::move(values);
    m_loaded.store(true, std::memory_order_release);
}

std::optional<std::string> UserDefault::findValue(const std::string& key) {
    ensureLoaded();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_values.find(key);
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

void UserDefault::storeValue(const std::string& key, std::string text) {
    ensureLoaded();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[key] = std::move(text);
    writeFileLocked();
}

// Written under the lock so that the file always holds the latest state;
// writeStringToFile takes no lock of its own.
void UserDefault::writeFileLocked() {
    if (!FileUtils::writeStringToFile(serialize(m_values), m_path))
        log("UserDefault: cannot write %s: %s", m_path.c_str(), strerror(errno));
}

} // namespace eng
