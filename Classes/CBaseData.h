#pragma once

#include <map>
#include <string>

// The game-wide key-value store that scripts share between screens: text
// keys (compared as bytes) to text values, both owned copies. Numbers are
// kept as their text: integers as "%d", doubles as "%f" (six decimals, so 0.1
// is kept as "0.100000"). Not persisted. Main thread only.
class CBaseData {
public:
    // The stored text, valid until the key is next set or the store cleared;
    // null when the key (or the given key) is absent.
    const char* getValueForKey(const char* key) const;
    // The stored text read as atoi does (0 for a text that is no number, the int
    // limit for one beyond the range); def when absent.
    int getI(const char* key, int def) const;
    // The stored text read with strtod (0 for a text that is no number); def when absent.
    double getD(const char* key, double def) const;
    // The stored text; when absent def, or "" when def is null.
    std::string getS(const char* key, const char* def) const;

    // Inserts the key or replaces its value; a null value is stored as "". A
    // null key is ignored, as by every setter.
    void setValueForKey(const char* key, const char* value);
    // Stores v formatted with "%d".
    void setI(const char* key, int v);
    // Stores v formatted with "%f".
    void setD(const char* key, double v);
    // Stores the text; a null value is stored as "".
    void setS(const char* key, const char* value);
    void setS(const char* key, const std::string& value);

    // Removes every entry.
    void clear();

private:
    std::map<std::string, std::string> m_values;
};
