#pragma once

#include <string>
#include <vector>

namespace eng {
class SpriteFrame;
}

// The script facade of the game data store and of small utilities, reached by
// scripts as the class sBaseFun. "The store" is the key-value store of
// sGlobal()->GetGameData(). Text results live in one static buffer per
// function, overwritten by that function's next call. Main thread only.
class sBaseFun {
public:
    // The longest random string: the static buffer holds it and its zero.
    static constexpr int kMaxRandomLength = 63;

    // The store's integer for key; 0 when absent.
    static int getI(const char* key);
    // The store's number for key; 0.0 when absent.
    static double getD(const char* key);
    // The store's text for key; "" when absent.
    static const char* getS(const char* key);
    // Stores v as "%d" text; a null key is ignored (as by every setter).
    static void setI(const char* key, int v);
    // Stores v as "%f" text (six decimals).
    static void setD(const char* key, double v);
    // Stores the text; a null text is stored as "".
    static void setS(const char* key, const char* value);
    // Empties the store.
    static void ClearBaseData();

    // length random characters from "0-9a-zA-Z", or from "0-9" when
    // digitsOnly, drawn with lrand48 (never reseeded here). A length over
    // kMaxRandomLength yields kMaxRandomLength characters; below 1, "".
    static const char* GetSimpleRandomStr(int length, bool digitsOnly = false);
    // Does nothing: the random string lives in a static buffer.
    static void ReleaseSimpleRandomStr();

    // Wall-clock milliseconds, wrapping modulo 2^32 (every ~49.7 days): for
    // differences only. 0 when the clock cannot be read.
    static unsigned int getTime();
    // Wall-clock microseconds, wrapping modulo 2^32 (every ~71.6 minutes): for
    // differences only. 0 when the clock cannot be read.
    static unsigned int getsTime();

    // UTF-8 -> GB2312; "" when the text cannot be converted or is null.
    static const char* utoa(const char* text);
    // GB2312 -> UTF-8; "" when the text cannot be converted or is null.
    static const char* atou(const char* text);

    // Writes the text to the engine log as it stands; null writes nothing.
    static void LuaLog(const char* text);

    // The asset lifetime manager of sGlobal() (CResourceManager): register or
    // touch, stop tracking, queue a preload, a type's announced life, purge a
    // group.
    static void addToResourceManager(const char* name, int type, int life);
    static void removeFromeResouceManager(const char* name);
    static void addPreloadAsset(const char* name, int type, int life, int pixelFormat);
    static void setAssetDefaultLife(int type, int life);
    static void purgeCommonAssets(int life, int maxCount);

    // The sprite-frame index (CSpriteManager): index a sheet, index a list of
    // sheets, a frame by name (its sheet reloaded when it was dropped).
    static void preLoadPlist(const char* sheet);
    static void preLoadPlistFile(const std::vector<std::string>& sheets);
    static eng::SpriteFrame* getSpriteFrame(const char* name);
};
