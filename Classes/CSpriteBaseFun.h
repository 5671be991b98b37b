#pragma once

namespace eng {
class Animation;
class Node;
class RenderTexture;
} // namespace eng

// Static utilities that scripts reach as the class CSpriteBaseFun: captures
// of the screen or of a node, frame animations from numbered frame names,
// releasing sprite frames, the text-encoding operations, the platform code and
// a log line. Text results live in one static string per function,
// overwritten by that function's next call. Main thread only.
class CSpriteBaseFun {
public:
    // Saves the running scene as the screen shows it (window size) to the
    // file, PNG with alpha; false (logged) when it cannot be drawn or written.
    static bool CutScreenToFile(const char* file);
    // Draws the node on an opaque white canvas of width x height and saves it
    // to the file; false (logged) for a null node or file, a bad size or a
    // failed write.
    static bool CutImageToFileByNode(const char* file, eng::Node* node, int width, int height);
    // Draws the node into an offscreen texture of width x height rounded up to
    // multiples of 4 and, once the frame has been rendered, calls the script
    // function registered under callbackIndex (CallFunManager) with a new
    // sprite of those pixels. Every capture asked for in a frame gets its own
    // call. A null node or a bad size does nothing (logged).
    static void CutNodeSprite(eng::Node* node, int callbackIndex, int width, int height);
    // The second half of a capture, run from the frame's render queue: reads
    // the texture back, hands a sprite of its pixels to the script handler and
    // releases the texture (which the capture retained).
    void returnCutSprite(eng::RenderTexture* texture, int handler);

    // Adds the sheet's frames with the texture file, then makes an animation
    // of the frames named pattern with 1 .. count-1 (count-1 frames, names the
    // cache lacks left out), delay seconds each, played once. The pattern
    // must hold exactly one integer conversion (%d or %i, with flags, width
    // or precision) and may hold "%%"; any other pattern gives null with a log
    // line, since it would be read as a printf format. Names are cut at 99
    // characters.
    static eng::Animation* LoadAnimation(const char* sheet, const char* texture,
                                         const char* pattern, int count, float delay);
    // Removes the sheet's frames from the sprite-frame cache.
    static void ReleaseAniRes(const char* sheet);
    // Removes the sprite frames nothing but the cache holds.
    static void ReleaseAllUnuseRes();

    // Writes the text to the engine log as it stands; null writes nothing.
    static void LogLua(const char* text);
    // The platform code: always 2 (Android).
    static int GetPlatform();

    // True when text[pos] is 0x81-0xFE and text[pos + 1] is 0x80-0xFE, the two
    // bytes of a double-byte GBK character. False for a null text, a negative
    // pos, or a pos at or past the terminating zero.
    static bool IsChinese(const char* text, int pos);

    // UTF-8 -> GB2312; "" when the text cannot be converted or is null.
    static const char* Lua_u2a(const char* text);
    // GB2312 -> UTF-8; "" when the text cannot be converted or is null.
    static const char* Lua_a2u(const char* text);
    // UTF-8 -> GBK; "" when the text cannot be converted or is null.
    static const char* Lua_u2g(const char* text);
    // GBK -> UTF-8; "" when the text cannot be converted or is null.
    static const char* Lua_g2u(const char* text);
};
