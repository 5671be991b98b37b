/*
 * Forwards script calls to the data store, the resource manager and the sprite manager, and does
 * the clock, random-text and logging work itself. No pointer to those objects is kept here: each
 * call looks its object up again through sGlobal() or Singleton. Functions that return text keep
 * it in a static of their own, so a caller must copy a result before calling the same function
 * again, while results of different functions can be held together.
 */
#include "Classes/sBaseFun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/time.h>

#include "Classes/CGameData.h"
#include "Classes/CResourceManager.h"
#include "Classes/CSpriteManager.h"
#include "Classes/Global.h"
#include "Classes/Singleton.h"
#include "Classes/TextEncoding.h"
#include "engine/base/Log.h"

namespace {

const char kRandomAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const long kDigitCount = 10;
// Leaves out the literal's closing zero, giving 62. The digits stand first in the alphabet, so a
// remainder below kDigitCount picks only digits.
const long kAlphabetSize = sizeof kRandomAlphabet - 1;

CBaseData* Store() { return sGlobal()->GetGameData()->GetBaseData(); }

// Unsigned arithmetic: the clocks wrap modulo 2^32 by design.
bool ReadClock(uint32_t& seconds, uint32_t& micros) {
    struct timeval now;
    // On failure both outputs stay unset, so callers must return before using them.
    if (gettimeofday(&now, nullptr) != 0) return false;
    seconds = static_cast<uint32_t>(now.tv_sec);
    micros = static_cast<uint32_t>(now.tv_usec);
    return true;
}

} // namespace

int sBaseFun::getI(const char* key) { return Store()->getI(key, 0); }

double sBaseFun::getD(const char* key) { return Store()->getD(key, 0.0); }

const char* sBaseFun::getS(const char* key) {
    static std::string result;
    // A new text may move the string's storage, so a pointer from an earlier call can dangle, not
    // just show other text.
    result = Store()->getS(key, nullptr);
    return result.c_str();
}

void sBaseFun::setI(const char* key, int v) { Store()->setI(key, v); }

void sBaseFun::setD(const char* key, double v) { Store()->setD(key, v); }

void sBaseFun::setS(const char* key, const char* value) { Store()->setS(key, value); }

void sBaseFun::ClearBaseData() { sGlobal()->GetGameData()->ClearBaseData(); }

const char* sBaseFun::GetSimpleRandomStr(int length, bool digitsOnly) {
    static char buffer[kMaxRandomLength + 1];
    long alphabetSize = digitsOnly ? kDigitCount : kAlphabetSize;
    // A length of 100 becomes 63 and -5 becomes 0, so the closing zero lands at index 63 at most,
    // the buffer's last byte.
    int count = std::clamp(length, 0, kMaxRandomLength);
    for (int i = 0; i < count; ++i)
        buffer[i] = kRandomAlphabet[lrand48() % alphabetSize];
    buffer[count] = '\0';
    return buffer;
}

void sBaseFun::ReleaseSimpleRandomStr() {}

unsigned int sBaseFun::getTime() {
    uint32_t seconds, micros;
    if (!ReadClock(seconds, micros)) return 0;
    // At 4,294,968 s the sum wraps to 704; subtracting the reading of a second earlier,
    // 4,294,967,000, as unsigned still gives 1000.
    return seconds * 1000u + micros / 1000u;
}

unsigned int sBaseFun::getsTime() {
    uint32_t seconds, micros;
    if (!ReadClock(seconds, micros)) return 0;
    return seconds * 1000000u + micros;
}

const char* sBaseFun::utoa(const char* text) {
    static std::string result;
    result = u2a(text);
    return result.c_str();
}

const char* sBaseFun::atou(const char* text) {
    static std::string result;
    result = a2u(text);
    return result.c_str();
}

void sBaseFun::LuaLog(const char* text) {
    // The text is an argument and not the format, so a percent sign in it is printed as it is.
    if (text) eng::log("%s", text);
}

void sBaseFun::addToResourceManager(const char* name, int type, int life) {
    sGlobal()->GetResourceManager()->addAsset(name, type, life);
}

void sBaseFun::removeFromeResouceManager(const char* name) {
    sGlobal()->GetResourceManager()->removeAsset(name);
}

void sBaseFun::addPreloadAsset(const char* name, int type, int life, int pixelFormat) {
    sGlobal()->GetResourceManager()->addAssetToPreload(name, type, life, pixelFormat);
}

void sBaseFun::setAssetDefaultLife(int type, int life) {
    sGlobal()->GetResourceManager()->setDefaultLife(type, life);
}

void sBaseFun::purgeCommonAssets(int life, int maxCount) {
    sGlobal()->GetResourceManager()->purgeCommonAssets(life, maxCount);
}

void sBaseFun::preLoadPlist(const char* sheet) {
    Singleton<CSpriteManager>::Instance().Init(sheet);
}

void sBaseFun::preLoadPlistFile(const std::vector<std::string>& sheets) {
    Singleton<CSpriteManager>::Instance().preLoad(sheets);
}

eng::SpriteFrame* sBaseFun::getSpriteFrame(const char* name) {
    return Singleton<CSpriteManager>::Instance().GetSprite(name);
}
