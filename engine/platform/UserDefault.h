#pragma once

// Stored settings of a desktop host: typed values under text keys, kept in
// the XML file "UserDefault.xml" in the writable directory and rewritten
// atomically on every change, so they survive a restart or a crash. It has no
// change notifications, no batching of writes and no protection of values;
// the device's own preferences store is not used.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/InstanceHolder.h"

namespace eng {

// Thread-safe. The file is loaded on first use from the writable directory
// current at that moment, and written back to that same file afterwards. A
// corrupt or unreadable file gives an empty store and one engine log line;
// the next change replaces it with a valid file. The temporary files of
// writes that a killed process left unfinished are removed at that load.
//
// Values are kept as text, so one stored under another type converts:
// numbers read as bool are true when non-zero, "true"/"false" read as numbers
// are 1/0, a fractional number read as integer is cut toward zero. Text that
// does not parse as a whole, or a number out of the type's range, gives the
// default. Floats and doubles come back bit for bit.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Deletes the instance; the next getInstance() loads the file again, as a
    // restarted process would.
    static void destroyInstance();

    // Each get returns the default when the key is absent or does not convert.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    // Stored text byte for byte (numbers as decimal text, bools as "true" or
    // "false").
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each set stores the value and writes the file; a failed write is logged
    // and the value is still kept for this process.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Removes the key and writes the file; an absent key changes nothing.
    void deleteValueForKey(const std::string& key);

private:
    friend class InstanceHolder<UserDefault>;
    UserDefault() = default;

    void ensureLoaded();
    std::optional<std::string> findValue(const std::string& key);
    void storeValue(const std::string& key, std::string text);
    void writeFileLocked();

    std::atomic<bool> m_loaded{false};
    std::mutex m_mutex;
    std::string m_path;
    std::map<std::string, std::string> m_values;
};

} // namespace eng
