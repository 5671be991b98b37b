/*
 * Keeps values as text and converts them on the way in and out. The getters build on
 * getValueForKey, whose null separates an absent key from one stored as "". Numbers survive only
 * as well as their text does, so a double read back has the six decimals that were written.
 */
#include "Classes/CBaseData.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
// atoi's reading, with texts beyond the int range clamped (atoi's result for
// them is undefined).
int TextToInt(const char* text) {
    // Where long is no wider than int, strtol itself stops at the limits and the two tests below
    // never hold.
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

const char* CBaseData::getValueForKey(const char* key) const {
    if (!key) return nullptr;
    auto found = m_values.find(key);
    // The pointer leads into the map's own string; std::map does not move its entries, so setting
    // other keys leaves it valid.
    return found == m_values.end() ? nullptr : found->second.c_str();
}

int CBaseData::getI(const char* key, int def) const {
    const char* value = getValueForKey(key);
    // A key stored as "" gives 0, not def.
    return value ? TextToInt(value) : def;
}

double CBaseData::getD(const char* key, double def) const {
    const char* value = getValueForKey(key);
    return value ? strtod(value, nullptr) : def;
}

std::string CBaseData::getS(const char* key, const char* def) const {
    const char* value = getValueForKey(key);
    if (value) return value;
    return def ? def : "";
}

void CBaseData::setValueForKey(const char* key, const char* value) {
    if (key) m_values[key] = value ? value : "";
}

void CBaseData::setI(const char* key, int v) {
    char text[16];
    snprintf(text, sizeof text, "%d", v);
    setValueForKey(key, text);
}

void CBaseData::setD(const char* key, double v) {
    // %f of the largest double has 309 digits before the point.
    char text[320];
    // With a sign, the point, six decimals and the closing zero byte the longest text takes 318
    // bytes. Tiny values vanish: 0.0000001 is stored as "0.000000".
    snprintf(text, sizeof text, "%f", v);
    setValueForKey(key, text);
}

void CBaseData::setS(const char* key, const char* value) { setValueForKey(key, value); }

void CBaseData::setS(const char* key, const std::string& value) {
    if (key) m_values[key] = value;
}

void CBaseData::clear() { m_values.clear(); }
