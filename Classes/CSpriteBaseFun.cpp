#include "Classes/CSpriteBaseFun.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Classes/CallFunManager.h"
#include "Classes/Singleton.h"
#include "Classes/TextEncoding.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaObjectPush.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaTypeRegistry.h"

namespace {

using PixelFormat = eng::Texture2D::PixelFormat;

// Longest frame name LoadAnimation makes, without its zero.
const size_t kMaxFrameName = 99;

bool InByteRange(char byte, unsigned char low, unsigned char high) {
    unsigned char value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}

// One CutNodeSprite waiting for the frame's render. Each has its own
// commands: shared ones would keep only the last capture of a frame.
struct PendingCapture {
    eng::CustomCommand draw;
    eng::CustomCommand read;
    bool done = false;
};

// After everything else of the frame: a node on screen reuses its render
// commands, so drawing it into the texture before the screen has drawn it
// would draw it on screen where the texture wants it.
const float kAfterTheFrame = FLT_MAX;

std::list<PendingCapture>& PendingCaptures() {
    static std::list<PendingCapture> captures;
    return captures;
}

// Finished captures go when the next one is asked for, never from inside
// their own command (its function is still running then).
void ForgetFinishedCaptures() {
    PendingCaptures().remove_if([](const PendingCapture& capture) { return capture.done; });
}

// Rounded up to a multiple of 4; 0 for sizes of 0 or less.
int UpToMultipleOf4(int size) {
    if (size <= 0) return 0;
    int64_t rounded = (static_cast<int64_t>(size) + 3) / 4 * 4;
    return rounded > INT32_MAX ? INT32_MAX : static_cast<int>(rounded);
}

// The texture keeps its pixels to make itself again after a lost context.
// Its size in points is the render texture's, whatever the view's scale.
eng::Sprite* SpriteOfImage(const eng::Image& image, eng::Size points) {
    int width = image.getWidth();
    int height = image.getHeight();
    std::vector<uint8_t> pixels(image.getData(), image.getData() + image.getDataLength());
    auto upload = [width, height, points](eng::Texture2D* texture,
                                          const std::vector<uint8_t>& data) {
        return texture->initWithData(data.data(), data.size(), PixelFormat::RGBA8888, width, height,
                                     points);
    };
    auto* texture = new eng::Texture2D();
    if (!upload(texture, pixels)) {
        texture->release();
        return nullptr;
    }
    texture->setPremultipliedAlpha(image.isPremultiplied());
    texture->setReloader([upload, pixels = std::move(pixels)](eng::Texture2D* reloaded) {
        return upload(reloaded, pixels);
    });
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

// How many integer conversions the pattern holds, or -1 when it holds any
// other conversion (or a lone '%' at its end). "%%" is a literal percent.
int IntegerConversions(const char* pattern) {
    int conversions = 0;
    for (const char* at = pattern; *at; ++at) {
        if (*at != '%') continue;
        ++at;
        if (*at == '%') continue;
        at += strspn(at, "-+ 0#");
        at += strspn(at, "0123456789");
        if (*at == '.') {
            ++at;
            at += strspn(at, "0123456789");
        }
        if (*at != 'd' && *at != 'i') return -1;
        ++conversions;
    }
    return conversions;
}

} // namespace

bool CSpriteBaseFun::CutScreenToFile(const char* file) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!file || !scene) {
        eng::log("[qvr]CutScreenToFile: no file or no running scene, nothing saved");
        return false;
    }
    eng::Size size = director->getWinSize();
    eng::RenderTexture* texture =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) return false;
    // A new texture holds no defined pixels: start from transparent.
    texture->beginWithClear(0, 0, 0, 0);
    texture->drawNode(scene);
    texture->end();
    return texture->saveToFile(file, true);
}

bool CSpriteBaseFun::CutImageToFileByNode(const char* file, eng::Node* node, int width,
                                          int height) {
    if (!file || !node) {
        eng::log("[qvr]CutImageToFileByNode: no file or no node, nothing saved");
        return false;
    }
    eng::RenderTexture* texture = eng::RenderTexture::create(width, height);
    if (!texture) return false;
    texture->beginWithClear(1, 1, 1, 1);
    texture->drawNode(node);
    texture->end();
    texture->cleanup();
    return texture->saveToFile(file, true);
}

void CSpriteBaseFun::CutNodeSprite(eng::Node* node, int callbackIndex, int width, int height) {
    if (!node) {
        eng::log("[qvr]CutNodeSprite: no node, nothing captured");
        return;
    }
    eng::RenderTexture* texture =
        eng::RenderTexture::create(UpToMultipleOf4(width), UpToMultipleOf4(height));
    if (!texture) return;
    texture->retain(); // until returnCutSprite
    node->retain();    // until it is drawn
    int handler = CallFunManager::getFunction(callbackIndex);

    ForgetFinishedCaptures();
    PendingCapture& capture = PendingCaptures().emplace_back();
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    // The drawing queues its pass and then the read-back at the end of the
    // frame's queue, which the renderer runs in order after this command.
    capture.draw.init(kAfterTheFrame, [&capture, renderer, texture, node, handler] {
        texture->beginWithClear(0, 0, 0, 0);
        texture->drawNode(node);
        texture->end();
        texture->cleanup();
        node->release();
        capture.read.init(kAfterTheFrame, [&capture, texture, handler] {
            Singleton<CSpriteBaseFun>::Instance().returnCutSprite(texture, handler);
            capture.done = true;
        });
        renderer->addCommand(&capture.read);
    });
    renderer->addCommand(&capture.draw);
}

void CSpriteBaseFun::returnCutSprite(eng::RenderTexture* texture, int handler) {
    if (!texture) return;
    eng::Image* image = texture->newImage();
    eng::Sprite* sprite = image ? SpriteOfImage(*image, texture->getContentSize()) : nullptr;
    eng::LuaEngine* engine = eng::LuaEngine::existingInstance();
    // Without the engine's script types the sprite has no script form.
    const char* scriptType = eng::LuaTypeRegistry::scriptTypeOf(typeid(eng::Sprite));
    if (sprite && engine && handler && scriptType) {
        eng::LuaStack* stack = engine->getLuaStack();
        eng::pushTrackedObject(stack->getLuaState(), sprite, sprite, scriptType);
        stack->executeFunctionByHandler(handler, 1);
    }
    texture->release();
}

eng::Animation* CSpriteBaseFun::LoadAnimation(const char* sheet, const char* texture,
                                              const char* pattern, int count, float delay) {
    if (!sheet || !pattern || IntegerConversions(pattern) != 1) {
        eng::log("[qvr]LoadAnimation: the frame name pattern must hold one %%d, no animation");
        return nullptr;
    }
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheet, texture ? texture : "");
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 1; i < count; ++i) {
        char name[kMaxFrameName + 1];
        // The pattern was checked above: one integer conversion, nothing else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        snprintf(name, sizeof name, pattern, i);
#pragma GCC diagnostic pop
        if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return eng::Animation::createWithSpriteFrames(frames, delay, 1);
}

void CSpriteBaseFun::ReleaseAniRes(const char* sheet) {
    if (sheet) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

void CSpriteBaseFun::ReleaseAllUnuseRes() {
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

void CSpriteBaseFun::LogLua(const char* text) {
    if (text) eng::log("%s", text);
}

int CSpriteBaseFun::GetPlatform() { return 2; }

bool CSpriteBaseFun::IsChinese(const char* text, int pos) {
    // strnlen keeps the look within the text: a pos past its end reads nothing.
    if (!text || pos < 0 || strnlen(text, static_cast<size_t>(pos) + 1) <= static_cast<size_t>(pos))
        return false;
    return InByteRange(text[pos], 0x81, 0xFE) && InByteRange(text[pos + 1], 0x80, 0xFE);
}

const char* CSpriteBaseFun::Lua_u2a(const char* text) {
    static std::string result;
    result = u2a(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_a2u(const char* text) {
    static std::string result;
    result = a2u(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_u2g(const char* text) {
    static std::string result;
    result = u2g(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_g2u(const char* text) {
    static std::string result;
    result = g2u(text);
    return result.c_str();
}
