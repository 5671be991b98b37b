/*
 * Offers scripts picture and text helpers: saving the screen or a node as an image, loading and
 * dropping sprite frames, and converting text between UTF-8 and the Chinese encodings.
 * CutNodeSprite works in two steps: it takes the request, and once the frame is drawn
 * returnCutSprite receives the render texture and the handler and gives the script its sprite. The
 * sprite therefore arrives through the callback, after the call has returned.
 */
#include "Classes/CSpriteBaseFun.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/actions/Animation.h"
#include "engine/scene/RenderTexture.h"

namespace {
// Scripts get 1 or 0 as a number (the native form is a bool); note that 0
// is true in Lua, so scripts compare the result with 1.
int IsChineseNumber(const char* text, int pos) {
    // pos counts from 0 while Lua string positions count from 1, so the character at Lua position
    // 3 is asked for with pos 2.
    return CSpriteBaseFun::IsChinese(text, pos) ? 1 : 0;
}
} // namespace

const eng::BindingClass& CSpriteBaseFunBinding() {
    // The count given to LoadAnimation is one more than the number of frames: 5 loads frames 1, 2,
    // 3 and 4. CutNodeSprite rounds its size up, so 101 x 50 gives a picture of 104 x 52. An
    // object from the constructor is separate from the shared instance.
    static const eng::BindingClass binding =
        mobrelClass<CSpriteBaseFun>("CSpriteBaseFun")
            .base("Singleton<CSpriteBaseFun>")
            .doc("Sprite and text utilities.")
            .constructor("a new instance (collected by the garbage collector)")
            .function<&CSpriteBaseFun::LogLua>("LogLua", "write the text to the engine log")
            .function<&CSpriteBaseFun::CutScreenToFile>(
                "CutScreenToFile", "save the screen to a PNG file; true when written")
            .function<&CSpriteBaseFun::CutImageToFileByNode>(
                "CutImageToFileByNode",
                "file, node, width, height: save the node drawn on opaque white; true when "
                "written")
            .function<&CSpriteBaseFun::CutNodeSprite>(
                "CutNodeSprite",
                "node, callback index (CallFunManager), width, height (rounded up to multiples "
                "of 4): after this frame is drawn, the callback gets a sprite of the node")
            .function<&CSpriteBaseFun::LoadAnimation>(
                "LoadAnimation",
                "sheet, texture, frame name pattern with one %d, count, delay: an animation of "
                "the frames 1 to count-1; nil for another pattern")
            .function<&CSpriteBaseFun::ReleaseAniRes>(
                "ReleaseAniRes", "remove the sheet's frames from the sprite-frame cache")
            .function<&CSpriteBaseFun::ReleaseAllUnuseRes>("ReleaseAllUnuseRes",
                                                           "remove the sprite frames nothing uses")
            .function<&CSpriteBaseFun::returnCutSprite>(
                "returnCutSprite",
                "render texture, handler: the second half of CutNodeSprite (called by it)")
            .function<&CSpriteBaseFun::GetPlatform>("GetPlatform", "the platform code: 2 (Android)")
            .function<&IsChineseNumber>(
                "IsChinese",
                "1 when the bytes at pos (from 0) start a double-byte GBK character, else 0")
            .function<&CSpriteBaseFun::Lua_a2u>("Lua_a2u", "GB2312 to UTF-8")
            .function<&CSpriteBaseFun::Lua_g2u>("Lua_g2u", "GBK to UTF-8")
            .function<&CSpriteBaseFun::Lua_u2a>("Lua_u2a", "UTF-8 to GB2312")
            .function<&CSpriteBaseFun::Lua_u2g>("Lua_u2g", "UTF-8 to GBK")
            .build();
    return binding;
}
