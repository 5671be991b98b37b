/*
 * Describes the game's key-value store and a mixed set of utilities to scripts: random strings,
 * clocks, text conversion, logging, and the tracking and preloading of assets. Apart from one
 * small adapter, the entries are bound directly to sBaseFun's own functions.
 */
#include "Classes/lua/MobrelBindings.h"
#include "Classes/sBaseFun.h"
#include "engine/render/SpriteFrame.h"

namespace {
// A function pointer carries no default arguments, so the one-argument form needs a function of
// its own; the call here fills in the default. The returned pointer is passed on without a copy.
const char* randomString(int length) { return sBaseFun::GetSimpleRandomStr(length); }
} // namespace

const eng::BindingClass& sBaseFunBinding() {
    // A getter's 0 or empty text can mean a missing key or a stored value. The clocks wrap: 2^32
    // is about 49.7 days in milliseconds but only about 71.6 minutes in microseconds, so an
    // elapsed time that comes out negative needs 2^32 added, as from 4294967000 to 200, which is
    // 496. A life of 0 has two meanings: addToResourceManager tracks the asset without expiry,
    // while addPreloadAsset loads it without tracking.
    static const eng::BindingClass binding =
        mobrelClass<sBaseFun>("sBaseFun")
            .doc("The game data store (kept until the game ends or ClearBaseData) and small "
                 "utilities.")
            .function<&sBaseFun::getI>("getI", "the stored integer of key, 0 when absent")
            .function<&sBaseFun::getD>("getD", "the stored number of key, 0 when absent")
            .function<&sBaseFun::getS>("getS", "the stored text of key, \"\" when absent")
            .function<&sBaseFun::setI>("setI", "store an integer")
            .function<&sBaseFun::setD>("setD", "store a number (kept to six decimals)")
            .function<&sBaseFun::setS>("setS", "store a text")
            .function<&sBaseFun::ClearBaseData>("ClearBaseData", "empty the store")
            .functionWithDefaults<&randomString, &sBaseFun::GetSimpleRandomStr>(
                "GetSimpleRandomStr", 1,
                "length (at most 63) random letters and digits, or digits only")
            .function<&sBaseFun::ReleaseSimpleRandomStr>("ReleaseSimpleRandomStr", "no effect")
            .function<&sBaseFun::getTime>("getTime", "wall-clock milliseconds, wrapping at 2^32")
            .function<&sBaseFun::getsTime>("getsTime", "wall-clock microseconds, wrapping at 2^32")
            .function<&sBaseFun::utoa>("utoa", "UTF-8 to GB2312")
            .function<&sBaseFun::atou>("atou", "GB2312 to UTF-8")
            .function<&sBaseFun::LuaLog>("LuaLog", "write the text to the engine log")
            .function<&sBaseFun::addToResourceManager>(
                "addToResourceManager",
                "name, type (0 texture, 1 sheet, 2 sheet kept while in use, 3 armature data), "
                "life in seconds (0 never): track the asset, or restart its life")
            .function<&sBaseFun::removeFromeResouceManager>(
                "removeFromeResouceManager", "stop tracking the asset (it is not released)")
            .function<&sBaseFun::addPreloadAsset>(
                "addPreloadAsset",
                "name, type (0 or 1), life, pixel format (3 RGB888, 8 RGBA4444, else the "
                "default): load it in a later frame, one per frame, tracked unless life is 0")
            .function<&sBaseFun::setAssetDefaultLife>(
                "setAssetDefaultLife", "type, life: the life of assets the engine announces")
            .function<&sBaseFun::purgeCommonAssets>(
                "purgeCommonAssets",
                "life, count: release up to count unused assets registered with that life")
            .function<&sBaseFun::preLoadPlist>(
                "preLoadPlist", "index the frame names of a sprite sheet (nothing is loaded)")
            .function<&sBaseFun::preLoadPlistFile>(
                "preLoadPlistFile", "{sheets}: preLoadPlist of each, up to the first empty name")
            .function<&sBaseFun::getSpriteFrame>(
                "getSpriteFrame",
                "the sprite frame of the name, loading its indexed sheet again if needed; nil "
                "when unknown")
            .build();
    return binding;
}
