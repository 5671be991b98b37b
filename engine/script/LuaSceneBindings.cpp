/*
 * Describes the scene graph, textures, labels and the director to the binding kit, and connects
 * Lua functions to node events, updates, touches and keys. Each binding table is built once in a
 * function-local static, and sceneBindingClasses() lists pointers to them for registration. A
 * script function arrives as a handler id: for node events the node keeps the bare id and
 * runNodeScriptEvent() gets it back, while update, touch and key functions are held by a
 * LuaScriptHandle inside a native callback. The callbacks push their arguments on the engine's
 * LuaStack and then pass the number of pushes, so the two must change together.
 */
#include "engine/script/LuaSceneBindings.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Action.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaScriptHandle.h"
#include "engine/script/LuaStack.h"

namespace eng {

namespace {

// --- script handlers on nodes -----------------------------------------------

void runNodeScriptEvent(Node* node, int handler, const char* event) {
    // Nodes can still report events while the script engine is being torn down; getInstance()
    // would open a fresh Lua state then. Without an engine there is nothing to call or to release,
    // since the stored functions went with their state.
    LuaEngine* engine = LuaEngine::existingInstance();
    if (!engine) return;
    LuaStack* stack = engine->getLuaStack();
    // A null event is the signal to release the handler rather than to call it: the stored
    // function is dropped and the script hears nothing.
    if (!event) {
        LuaHandlerRegistry::remove(stack->getLuaState(), handler);
        return;
    }
    (void)node;
    // The event name is the function's only argument, and its answer is ignored.
    stack->pushString(event);
    stack->executeFunctionByHandler(handler, 1);
}

// Passes on the bare handler id with no LuaScriptHandle around it. The stored function is
// therefore released through the null-event branch of runNodeScriptEvent(), not by the lifetime of
// a callback.
void registerScriptHandler(Node* node, LuaFunction function) {
    node->registerScriptHandler(function.handler);
}

// A script's per-frame function for a node: fn(dt) while the node runs.
void scheduleUpdateScript(Node* node, LuaFunction function, int priority) {
    // The update callback below captures the shared handle, so the handle lives as long as the
    // scheduler keeps that callback.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    // The node itself is the scheduler's target. A node that is not running yet is scheduled
    // paused, so a script may set up its update before the node enters a running scene.
    Director::getInstance()->getScheduler()->scheduleUpdate(
        node, priority, !node->isRunning(), [handle](float dt) {
            // dt is the one argument that run(1) counts. The stack is fetched again on each frame
            // instead of being kept in the callback.
            LuaEngine::getInstance()->getLuaStack()->pushFloat(dt);
            handle->run(1);
        });
}

// --- node ------------------------------------------------------------------

void removeChildWithCleanup(Node* node, Node* child) { node->removeChild(child, true); }

// Shows the patterns the other tables here follow. A static_cast picks one overload of a method,
// and several functions under one name give the script several argument forms, as with
// setPosition({x, y}) and setPosition(x, y). objectFunction binds free functions that take the
// node as their first parameter, and it can mix them with methods: removeChild uses the wrapper
// when the cleanup flag is left out and the method itself when it is given.
const BindingClass& nodeClass() {
    using N = Node;
    // The base name must match the script type that engineClass() makes, the module name, a dot
    // and the class name, here "eng.Ref".
    static const BindingClass binding =
        engineClass<Node>("Node", "eng.Ref")
            .doc("A node of the scene graph: transform, children, schedules, actions.")
            .function<static_cast<Node* (*)()>(&N::create)>("create", "a new empty node")
            .function<static_cast<void (N::*)(Vec2)>(&N::setPosition),
                      static_cast<void (N::*)(float, float)>(&N::setPosition)>(
                "setPosition", "position of the anchor point in the parent: {x, y} or x, y")
            .function<&N::getPosition>("getPosition", "{x, y}")
            .function<&N::getPositionX>("getPositionX", "x of the position")
            .function<&N::getPositionY>("getPositionY", "y of the position")
            .function<&N::setPositionX>("setPositionX", "set x of the position")
            .function<&N::setPositionY>("setPositionY", "set y of the position")
            .function<&N::setAnchorPoint>("setAnchorPoint", "{x, y} in units of the content size")
            .function<&N::getAnchorPoint>("getAnchorPoint", "{x, y}")
            .function<&N::ignoreAnchorPointForPosition>(
                "ignoreAnchorPointForPosition", "true: the position is the bottom-left corner")
            .function<&N::setContentSize>("setContentSize", "{width, height} in points")
            .function<&N::getContentSize>("getContentSize", "{width, height}")
            .function<static_cast<void (N::*)(float)>(&N::setScale),
                      static_cast<void (N::*)(float, float)>(&N::setScale)>(
                "setScale", "scale (both axes) or scaleX, scaleY")
            .function<&N::getScale>("getScale", "scale x")
            .function<&N::setScaleX>("setScaleX", "scale along x")
            .function<&N::setScaleY>("setScaleY", "scale along y")
            .function<&N::getScaleX>("getScaleX", "scale along x")
            .function<&N::getScaleY>("getScaleY", "scale along y")
            .function<&N::setRotation>("setRotation", "degrees, clockwise")
            .function<&N::getRotation>("getRotation", "degrees, clockwise")
            .function<&N::setSkewX>("setSkewX", "degrees")
            .function<&N::setSkewY>("setSkewY", "degrees")
            .function<&N::getSkewX>("getSkewX", "degrees")
            .function<&N::getSkewY>("getSkewY", "degrees")
            .function<&N::setVisible>("setVisible",
                                      "an invisible node and its children are not drawn")
            .function<&N::isVisible>("isVisible", "")
            .function<&N::setLocalZOrder>("setLocalZOrder", "order among siblings")
            .function<&N::setLocalZOrder>("setZOrder", "the same as setLocalZOrder")
            .function<&N::getLocalZOrder>("getLocalZOrder", "order among siblings")
            .function<&N::setGlobalZOrder>("setGlobalZOrder",
                                           "order of the node's drawing in the frame")
            .function<&N::getGlobalZOrder>("getGlobalZOrder", "")
            .function<&N::setTag>("setTag", "an integer tag")
            .function<&N::getTag>("getTag", "-1 when none")
            .function<&N::setName>("setName", "a name")
            .function<&N::getName>("getName", "")
            .function<static_cast<void (N::*)(Node*)>(&N::addChild),
                      static_cast<void (N::*)(Node*, int)>(&N::addChild),
                      static_cast<void (N::*)(Node*, int, int)>(&N::addChild)>(
                "addChild", "child [, z [, tag]]")
            .function<&N::getChildByTag>("getChildByTag", "the first child with the tag, or nil")
            .function<&N::getChildByName>("getChildByName", "the first child with the name, or nil")
            .function<&N::getChildren>("getChildren", "array of the children in drawing order")
            .function<&N::getChildrenCount>("getChildrenCount", "")
            .function<&N::getParent>("getParent", "the parent, or nil")
            .objectFunction<&removeChildWithCleanup, &N::removeChild>(
                "removeChild", "child [, cleanup (default true)]")
            .function<&N::removeChildByTag>("removeChildByTag", "tag, cleanup")
            .function<&N::removeFromParent>("removeFromParent",
                                            "and stop its actions and schedules")
            .function<&N::removeFromParentAndCleanup>("removeFromParentAndCleanup", "cleanup")
            .function<&N::removeAllChildren>("removeAllChildren", "with cleanup")
            .function<&N::removeAllChildrenWithCleanup>("removeAllChildrenWithCleanup", "cleanup")
            .function<&N::reorderChild>("reorderChild", "child, z")
            .function<&N::convertToNodeSpace>("convertToNodeSpace", "world point -> node point")
            .function<&N::convertToWorldSpace>("convertToWorldSpace", "node point -> world point")
            .function<&N::convertToNodeSpaceAR>("convertToNodeSpaceAR",
                                                "world point -> point from the anchor")
            .function<&N::convertToWorldSpaceAR>("convertToWorldSpaceAR",
                                                 "point from the anchor -> world point")
            .function<&N::getBoundingBox>("getBoundingBox", "{x, y, width, height} in the parent")
            .function<&N::isRunning>("isRunning", "true between enter and exit")
            .function<&N::runAction>("runAction", "start an action on the node; returns it")
            .function<&N::stopAllActions>("stopAllActions", "")
            .function<&N::stopAction>("stopAction", "action")
            .function<&N::stopActionByTag>("stopActionByTag", "tag")
            .function<&N::getActionByTag>("getActionByTag", "tag -> action or nil")
            .function<&N::getNumberOfRunningActions>("getNumberOfRunningActions", "")
            .function<&N::pause>("pause", "pause the node's actions and schedules")
            .function<&N::resume>("resume", "resume them")
            .objectFunction<&registerScriptHandler>(
                "registerScriptHandler",
                "fn(event) with \"enter\", \"exit\", \"enterTransitionFinish\", "
                "\"exitTransitionStart\", \"cleanup\"")
            .function<&N::unregisterScriptHandler>("unregisterScriptHandler", "")
            .objectFunction<&scheduleUpdateScript>(
                "scheduleUpdateWithPriorityLua", "fn(dt) every frame while the node runs; priority")
            .function<&N::unscheduleUpdate>("unscheduleUpdate", "stop the node's update")
            .build();
    return binding;
}

// Adds colour and opacity on top of the node functions, which come through the base "eng.Node".
// Layer and Sprite in turn name this class as their base, so what is bound here reaches them as
// well.
const BindingClass& colorNodeClass() {
    using C = ColorNode;
    static const BindingClass binding =
        engineClass<ColorNode>("ColorNode", "eng.Node")
            .doc("A node with a colour and an opacity, optionally cascading to its children.")
            .function<&C::setColor>("setColor", "{r, g, b}")
            .function<&C::getColor>("getColor", "{r, g, b}")
            .function<&C::getDisplayedColor>("getDisplayedColor", "the colour after cascading")
            .function<&C::setOpacity>("setOpacity", "0 to 255")
            .function<&C::getOpacity>("getOpacity", "0 to 255")
            .function<&C::getDisplayedOpacity>("getDisplayedOpacity", "after cascading")
            .function<&C::setCascadeColorEnabled>("setCascadeColorEnabled", "")
            .function<&C::isCascadeColorEnabled>("isCascadeColorEnabled", "")
            .function<&C::setCascadeOpacityEnabled>("setCascadeOpacityEnabled", "")
            .function<&C::isCascadeOpacityEnabled>("isCascadeOpacityEnabled", "")
            .function<&C::setOpacityModifyRGB>("setOpacityModifyRGB", "")
            .function<&C::isOpacityModifyRGB>("isOpacityModifyRGB", "")
            .build();
    return binding;
}

// Adds only create(); positions, children and actions come from the base. Scripts hand the result
// to the Director functions that take a Scene.
const BindingClass& sceneClass() {
    static const BindingClass binding = engineClass<Scene>("Scene", "eng.Node")
                                            .doc("The root of a tree the director runs.")
                                            .function<&Scene::create>("create", "a new scene")
                                            .build();
    return binding;
}

// --- layer touches and keys ----------------------------------------------------

// fn(kind, x, y) for the layer's touches, in design points; its answer to
// "began" claims the touch.
void registerScriptTouchHandlerSwallowingAt(Layer* layer, LuaFunction function, bool swallows,
                                            int priority) {
    // Captured by the callback below, which keeps the handle in existence for as long as the layer
    // holds that callback.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    // The layer calls this for each kind of touch event and takes the returned bool as the
    // script's answer.
    layer->setScriptTouchHandler([handle](const char* kind, Touch* touch) {
        LuaStack* stack = LuaEngine::getInstance()->getLuaStack();
        // The push order is the order of the script function's parameters: kind, x, y.
        stack->pushString(kind);
        stack->pushFloat(touch->getLocation().x);
        stack->pushFloat(touch->getLocation().y);
        // The 3 matches the pushes above. Any result other than 0 becomes true, and 0 becomes
        // false. The call goes through the handler id because the layer needs this answer.
        return stack->executeFunctionByHandler(handle->handler(), 3) != 0;
    });
    // Both settings are written on every registration. The shorter forms therefore pass in the
    // layer's present values, so that nothing changes unless the script asked for it.
    layer->setSwallowsTouches(swallows);
    layer->setTouchPriority(priority);
}
// Leaves the priority as it was: on a layer with priority -5, registering fn with false gives
// swallows false and priority still -5.
void registerScriptTouchHandlerSwallowing(Layer* layer, LuaFunction function, bool swallows) {
    registerScriptTouchHandlerSwallowingAt(layer, function, swallows, layer->getTouchPriority());
}
// Keeps the layer's present swallowing flag and, through the next longer form, its priority. A
// script can thus set both before or after it registers the function.
void registerScriptTouchHandler(Layer* layer, LuaFunction function) {
    registerScriptTouchHandlerSwallowing(layer, function, layer->isSwallowsTouches());
}
// Clears the handler only; this wrapper does not reset the swallowing flag or the priority that a
// registration has set.
void unregisterScriptTouchHandler(Layer* layer) { layer->setScriptTouchHandler(nullptr); }

// fn(key) with "backClicked" or "menuClicked".
void registerScriptKeypadHandler(Layer* layer, LuaFunction function) {
    // The handle is held by the callback, in the same way as for touches.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    // Unlike the touch callback this one returns nothing, so the script's answer to a key has no
    // effect on the layer.
    layer->setScriptKeypadHandler([handle](const char* key) {
        // The key name is the single argument counted by run(1).
        LuaEngine::getInstance()->getLuaStack()->pushString(key);
        handle->run(1);
    });
}
// Sets an empty callback, and leaves the layer's keypad-enabled flag to setKeypadEnabled().
void unregisterScriptKeypadHandler(Layer* layer) { layer->setScriptKeypadHandler(nullptr); }

// Hearing input takes two separate steps in a script: registering the function and enabling
// touches or keys. The register functions bound here do not call setTouchEnabled() or
// setKeypadEnabled() themselves.
const BindingClass& layerClass() {
    using L = Layer;
    // The three touch wrappers share one script name and differ by one argument each: fn, then
    // swallows, then priority. A priority can only be given together with the swallowing flag
    // before it.
    static const BindingClass binding =
        engineClass<Layer>("Layer", "eng.ColorNode")
            .doc("A full-screen node that screens are built from; it hears touches and the back "
                 "and menu keys when enabled (see the input guide).")
            .function<&L::create>("create", "a new layer")
            .function<&L::setTouchEnabled>("setTouchEnabled",
                                           "the layer's touch handler hears touches")
            .function<&L::isTouchEnabled>("isTouchEnabled", "")
            .function<&L::setTouchPriority>("setTouchPriority",
                                            "0: by drawing order (front-most first); else a fixed "
                                            "priority, below 0 before the drawing order")
            .function<&L::getTouchPriority>("getTouchPriority", "")
            .function<&L::setSwallowsTouches>("setSwallowsTouches",
                                              "a claimed touch goes no further (default true)")
            .function<&L::isSwallowsTouches>("isSwallowsTouches", "")
            .objectFunction<&registerScriptTouchHandler, &registerScriptTouchHandlerSwallowing,
                            &registerScriptTouchHandlerSwallowingAt>(
                "registerScriptTouchHandler",
                "fn(kind, x, y) [, swallows [, priority]]: kind \"began\", \"moved\", "
                "\"ended\" or \"cancelled\"; return true on \"began\" to claim the touch")
            .objectFunction<&unregisterScriptTouchHandler>("unregisterScriptTouchHandler", "")
            .function<&L::setKeypadEnabled>("setKeypadEnabled",
                                            "the layer's key handler hears back and menu")
            .function<&L::isKeypadEnabled>("isKeypadEnabled", "")
            .objectFunction<&registerScriptKeypadHandler>(
                "registerScriptKeypadHandler",
                "fn(key) with \"backClicked\" or \"menuClicked\" when the key is released")
            .objectFunction<&unregisterScriptKeypadHandler>("unregisterScriptKeypadHandler", "")
            .build();
    return binding;
}

// A script may pass nothing, a colour, or a colour with both sizes; there is no form with a width
// alone.
const BindingClass& layerColorClass() {
    using L = LayerColor;
    // Each cast names the full parameter list of one create() overload. A new overload in
    // LayerColor is not offered to scripts until it is added to this list.
    static const BindingClass binding =
        engineClass<LayerColor>("LayerColor", "eng.Layer")
            .doc("A layer filled with a colour (the design area unless a size is given).")
            .function<static_cast<LayerColor* (*)()>(&L::create),
                      static_cast<LayerColor* (*)(Color4B)>(&L::create),
                      static_cast<LayerColor* (*)(Color4B, float, float)>(&L::create)>(
                "create", "[{r, g, b, a} [, width, height]]")
            .function<&L::changeWidth>("changeWidth", "points")
            .function<&L::changeHeight>("changeHeight", "points")
            .function<&L::changeWidthAndHeight>("changeWidthAndHeight", "width, height")
            .build();
    return binding;
}

// --- sprites and textures --------------------------------------------------

const BindingClass& spriteClass() {
    using S = Sprite;
    // create() takes no argument, a file, or a file and a rectangle. createWithTexture() takes a
    // texture alone or all three values, so a script that gives a rectangle must also say whether
    // it is rotated. For setTexture, setTextureRect and setSpriteFrame the cast fixes the one form
    // that scripts can use.
    static const BindingClass binding =
        engineClass<Sprite>("Sprite", "eng.ColorNode")
            .doc("A textured quad: a texture, a rectangle of one, or a sprite frame.")
            .function<static_cast<Sprite* (*)()>(&S::create),
                      static_cast<Sprite* (*)(const std::string&)>(&S::create),
                      static_cast<Sprite* (*)(const std::string&, const Rect&)>(&S::create)>(
                "create", "[file [, rect]]; nil when the file cannot be loaded")
            .function<static_cast<Sprite* (*)(Texture2D*)>(&S::createWithTexture),
                      static_cast<Sprite* (*)(Texture2D*, const Rect&, bool)>(
                          &S::createWithTexture)>("createWithTexture", "texture [, rect, rotated]")
            .function<&S::createWithSpriteFrame>("createWithSpriteFrame", "frame")
            .function<&S::createWithSpriteFrameName>(
                "createWithSpriteFrameName",
                "a frame name of the sprite-frame cache; nil if unknown")
            .function<static_cast<void (S::*)(Texture2D*)>(&S::setTexture)>("setTexture", "texture")
            .function<&S::getTexture>("getTexture", "")
            .function<static_cast<void (S::*)(const Rect&)>(&S::setTextureRect)>(
                "setTextureRect", "{x, y, width, height} of the texture, in points")
            .function<&S::getTextureRect>("getTextureRect", "")
            .function<static_cast<void (S::*)(SpriteFrame*)>(&S::setSpriteFrame)>("setSpriteFrame",
                                                                                  "frame")
            .function<&S::getSpriteFrame>("getSpriteFrame", "a frame of what the sprite shows")
            .function<&S::isFrameDisplayed>("isFrameDisplayed", "frame")
            .function<&S::setFlippedX>("setFlippedX", "")
            .function<&S::setFlippedY>("setFlippedY", "")
            .function<&S::isFlippedX>("isFlippedX", "")
            .function<&S::isFlippedY>("isFlippedY", "")
            .build();
    return binding;
}

// Derives straight from "eng.Ref", not from a node: a frame is a description that sprites are
// given, and it cannot be added to the scene graph.
const BindingClass& spriteFrameClass() {
    using F = SpriteFrame;
    // createWithTexture() is offered only in its form with a texture and a rectangle, as the cast
    // states. The remaining functions read values, so scripts cannot change a frame through this
    // table.
    static const BindingClass binding =
        engineClass<SpriteFrame>("SpriteFrame", "eng.Ref")
            .doc("A rectangle of a texture, possibly rotated and trimmed in its sheet.")
            .function<&F::create>("create", "texture file, rect")
            .function<static_cast<SpriteFrame* (*)(Texture2D*, const Rect&)>(
                &F::createWithTexture)>("createWithTexture", "texture, rect")
            .function<&F::getRect>("getRect", "")
            .function<&F::isRotated>("isRotated", "")
            .function<&F::getOffset>("getOffset", "")
            .function<&F::getOriginalSize>("getOriginalSize", "")
            .function<&F::getTexture>("getTexture", "")
            .build();
    return binding;
}

// Turns the format enum into its plain number for scripts. It takes the texture as its first
// parameter, which is why it is bound with objectFunction. The numbers are those of the C++ enum,
// so renumbering the enum changes what scripts see.
int pixelFormatCode(Texture2D* texture) { return static_cast<int>(texture->getPixelFormat()); }

// Has no create(): scripts get textures from elsewhere, such as eng.TextureCache.addImage() or a
// sprite's getTexture().
const BindingClass& textureClass() {
    using T = Texture2D;
    static const BindingClass binding =
        engineClass<Texture2D>("Texture2D", "eng.Ref")
            .doc("A GL texture.")
            .function<&T::getPixelsWide>("getPixelsWide", "")
            .function<&T::getPixelsHigh>("getPixelsHigh", "")
            .function<&T::getContentSize>("getContentSize", "in points")
            .objectFunction<&pixelFormatCode>(
                "getPixelFormat", "2 RGBA8888, 3 RGB888, 4 RGB565, 8 RGBA4444, ... (see the guide)")
            .function<&T::hasPremultipliedAlpha>("hasPremultipliedAlpha", "")
            .function<&T::setAntiAliasTexParameters>("setAntiAliasTexParameters",
                                                     "linear filtering")
            .function<&T::setAliasTexParameters>("setAliasTexParameters", "nearest filtering")
            .build();
    return binding;
}

// This and the next wrappers reach the one texture cache themselves, so scripts call them on the
// table eng.TextureCache with no object in front.
Texture2D* addImage(const std::string& path) { return TextureCache::getInstance()->addImage(path); }
// Returns the cache's pointer unchanged; a null pointer is the nil a script has to check for.
Texture2D* textureForKey(const std::string& key) {
    return TextureCache::getInstance()->getTextureForKey(key);
}
void removeTextureForKey(const std::string& key) {
    TextureCache::getInstance()->removeTextureForKey(key);
}
void removeUnusedTextures() { TextureCache::getInstance()->removeUnusedTextures(); }
// Given to Lua as a double, the usual number type of Lua, which holds whole byte counts exactly up
// to 2^53. A cast to int would already overflow at 2 GiB.
double cachedTextureMemory() {
    return static_cast<double>(TextureCache::getInstance()->getCachedTextureMemory());
}

// A plain table made by engineTable(), with no script type or base. It holds functions only, so
// there is no cache object that a script could keep or release.
const BindingClass& textureCacheModule() {
    static const BindingClass module =
        engineTable("TextureCache")
            .doc("Textures by file, loaded once.")
            .function<&addImage>("addImage", "path -> texture, or nil when it cannot be loaded")
            .function<&textureForKey>("getTextureForKey", "path -> texture or nil")
            .function<&removeTextureForKey>("removeTextureForKey", "path")
            .function<&removeUnusedTextures>("removeUnusedTextures",
                                             "drop the textures nothing else uses")
            .function<&cachedTextureMemory>("getCachedTextureMemory", "bytes of GL memory")
            .build();
    return module;
}

// The two wrappers give the two forms of addSpriteFramesWithFile() names of their own, so the
// table below can list them without casts. This one names only the sheet.
bool addSpriteFrames(const std::string& plist) {
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}
// For a sheet whose texture file the script names itself.
bool addSpriteFramesWithTexture(const std::string& plist, const std::string& texture) {
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
}
// Scripts can take a frame from here and pass it to Sprite.createWithSpriteFrame(), or let
// Sprite.createWithSpriteFrameName() look up the name in one step.
SpriteFrame* spriteFrameByName(const std::string& name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
// Goes by sheet rather than by frame name, so a script should pass the same sheet path it gave to
// addSpriteFrames().
void removeSpriteFramesFromFile(const std::string& plist) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}
void removeUnusedSpriteFrames() { SpriteFrameCache::getInstance()->removeUnusedSpriteFrames(); }

// Built like the texture cache table: plain functions that find the single cache themselves. Both
// ways of adding frames share the script name addSpriteFrames and report success as a boolean.
const BindingClass& spriteFrameCacheModule() {
    static const BindingClass module =
        engineTable("SpriteFrameCache")
            .doc("Sprite frames by name, from property-list sheets.")
            .function<&addSpriteFrames, &addSpriteFramesWithTexture>(
                "addSpriteFrames", "sheet [, texture file] -> true when the frames were added")
            .function<&spriteFrameByName>("getSpriteFrame", "name -> frame or nil")
            .function<&removeSpriteFramesFromFile>("removeSpriteFramesFromFile", "sheet")
            .function<&removeUnusedSpriteFrames>("removeUnusedSpriteFrames", "")
            .build();
    return module;
}

// --- labels, render targets, clipping ------------------------------------------

LabelTTF* labelInBox(const std::string& text, const std::string& font, float size, Size dimensions,
                     TextHAlignment hAlignment) {
    // Leaves out the vertical alignment so that LabelTTF::create() supplies it. A wrapper is
    // needed because a function pointer carries no default arguments.
    return LabelTTF::create(text, font, size, dimensions, hAlignment);
}

// Stands on "eng.Sprite", so a script can use a label wherever it uses a sprite, including the
// colour and opacity functions that come from further up.
const BindingClass& labelClass() {
    using L = LabelTTF;
    // create() accepts 0, 3, 5 or 6 arguments. A box size therefore needs a horizontal alignment
    // with it, and text needs both font and size. The 5-argument form is the wrapper labelInBox();
    // the others are overloads of create() picked by cast.
    static const BindingClass binding =
        engineClass<LabelTTF>("LabelTTF", "eng.Sprite")
            .doc("Text in a system font (UTF-8; Chinese through a fallback font). Tint it with "
                 "setColor.")
            .function<static_cast<LabelTTF* (*)()>(&L::create),
                      static_cast<LabelTTF* (*)(const std::string&, const std::string&, float)>(
                          &L::create),
                      &labelInBox,
                      static_cast<LabelTTF* (*)(const std::string&, const std::string&, float, Size,
                                                TextHAlignment, TextVAlignment)>(&L::create)>(
                "create",
                "[text, font, size [, {width, height}, hAlign [, vAlign]]]; hAlign 0 left, 1 "
                "centre, 2 right; vAlign 0 top, 1 centre, 2 bottom")
            .function<&L::setString>("setString", "UTF-8 text")
            .function<&L::getString>("getString", "")
            .function<&L::setFontName>("setFontName", "a family name or a font file")
            .function<&L::getFontName>("getFontName", "")
            .function<&L::setFontSize>("setFontSize", "points")
            .function<&L::getFontSize>("getFontSize", "")
            .function<&L::setDimensions>("setDimensions",
                                         "{width, height}: 0x0 fits the text, a width wraps it")
            .function<&L::getDimensions>("getDimensions", "")
            .function<&L::setHorizontalAlignment>("setHorizontalAlignment", "0, 1, 2")
            .function<&L::getHorizontalAlignment>("getHorizontalAlignment", "")
            .function<&L::setVerticalAlignment>("setVerticalAlignment", "0, 1, 2")
            .function<&L::getVerticalAlignment>("getVerticalAlignment", "")
            .build();
    return binding;
}

// The form without a format, which leaves that choice to RenderTexture::create().
RenderTexture* renderTexture(int width, int height) { return RenderTexture::create(width, height); }
// The format comes from the script and is handed on as the enum. The two functions have different
// names so that the table can list both without casts.
RenderTexture* renderTextureOfFormat(int width, int height, Texture2D::PixelFormat format) {
    return RenderTexture::create(width, height, format);
}
// Supplies the default for scripts that leave out the flag: saveToFile(path) acts as
// saveToFile(path, true).
bool saveWithAlpha(RenderTexture* texture, const std::string& path) {
    return texture->saveToFile(path, true);
}

// The texture is a node itself, with "eng.Node" as its base, so it can be placed in the scene to
// show what was drawn.
const BindingClass& renderTextureClass() {
    using R = RenderTexture;
    // beginWithClear() takes 4, 5 or 6 numbers: a stencil value can only be given after a depth
    // value. In saveToFile the wrapper serves the short form and the method itself the one with
    // the flag.
    static const BindingClass binding =
        engineClass<RenderTexture>("RenderTexture", "eng.Node")
            .doc("An offscreen texture to draw nodes into: begin, drawNode..., endToLua; the "
                 "drawing happens when the frame is rendered.")
            .function<&renderTexture, &renderTextureOfFormat>(
                "create", "width, height [, pixel format]; nil when it cannot be made")
            .function<&R::begin>("begin", "start drawing into it, keeping its content")
            .function<static_cast<void (R::*)(float, float, float, float)>(&R::beginWithClear),
                      static_cast<void (R::*)(float, float, float, float, float)>(
                          &R::beginWithClear),
                      static_cast<void (R::*)(float, float, float, float, float, int)>(
                          &R::beginWithClear)>("beginWithClear",
                                               "r, g, b, a (0 to 1) [, depth [, stencil]]")
            .function<&R::drawNode>("drawNode", "node: drawn into the texture in this pass")
            .function<&R::end>("endToLua", "stop drawing into it (end is a Lua keyword)")
            .function<&R::clear>("clear", "r, g, b, a")
            .objectFunction<&saveWithAlpha, &R::saveToFile>(
                "saveToFile", "path [, withAlpha (default true)]: a PNG of the content")
            .function<&R::getSprite>("getSprite", "the sprite that shows the texture")
            .function<&R::getTexture>("getTexture", "")
            .build();
    return binding;
}

// The stencil is a node of its own, given to create() or set later with setStencil(); the nodes to
// be clipped are added with the ordinary addChild() from the base class.
const BindingClass& clippingNodeClass() {
    using C = ClippingNode;
    // The casts separate the empty create() from the one that takes the stencil. The other entries
    // are methods without a choice of form, bound by their plain names.
    static const BindingClass binding =
        engineClass<ClippingNode>("ClippingNode", "eng.Node")
            .doc("Draws its children only where its stencil node draws (or, inverted, where it "
                 "does not).")
            .function<static_cast<ClippingNode* (*)()>(&C::create),
                      static_cast<ClippingNode* (*)(Node*)>(&C::create)>("create", "[stencil]")
            .function<&C::setStencil>("setStencil", "node")
            .function<&C::getStencil>("getStencil", "")
            .function<&C::setAlphaThreshold>("setAlphaThreshold",
                                             "below 1: only stencil pixels of more alpha count")
            .function<&C::getAlphaThreshold>("getAlphaThreshold", "")
            .function<&C::setInverted>("setInverted", "")
            .function<&C::isInverted>("isInverted", "")
            .build();
    return binding;
}

// --- the director ------------------------------------------------------------

Director* director() { return Director::getInstance(); }
// The functions from here to deltaTime() forward to the one Director, looked up on each call, so
// that scripts use eng.Director as a table and never hold the object.
void runWithScene(Scene* scene) { director()->runWithScene(scene); }
void replaceScene(Scene* scene) { director()->replaceScene(scene); }
void pushScene(Scene* scene) { director()->pushScene(scene); }
void popScene() { director()->popScene(); }
// Null before the first scene runs reaches the script as nil, so code that may run early has to
// test for it.
Scene* runningScene() { return director()->getRunningScene(); }
// Sizes and points are returned by value: the script gets numbers of that moment, and changing
// them does not change the director.
Size winSize() { return director()->getWinSize(); }
Size visibleSize() { return director()->getVisibleSize(); }
Vec2 visibleOrigin() { return director()->getVisibleOrigin(); }
unsigned int totalFrames() { return director()->getTotalFrames(); }
// The same value for every caller within a frame; a function scheduled with an interval gets its
// own dt as an argument instead.
float deltaTime() { return director()->getDeltaTime(); }

// Exposes the scene stack and some read-only frame values. There is no setter for the design size
// or the frame time, so those stay under native control.
const BindingClass& directorModule() {
    static const BindingClass module =
        engineTable("Director")
            .doc("The scene stack and the frame. Scene changes happen at the next frame.")
            .function<&runWithScene>("runWithScene", "the first scene")
            .function<&replaceScene>("replaceScene", "replace the running scene")
            .function<&pushScene>("pushScene", "run a scene above the current one")
            .function<&popScene>("popScene", "back to the scene below")
            .function<&runningScene>("getRunningScene", "the running scene or nil")
            .function<&winSize>("getWinSize", "the design size {width, height}")
            .function<&visibleSize>("getVisibleSize", "{width, height}")
            .function<&visibleOrigin>("getVisibleOrigin", "{x, y}")
            .function<&totalFrames>("getTotalFrames", "frames run so far")
            .function<&deltaTime>("getDeltaTime", "seconds of the last frame")
            .build();
    return module;
}

// Holds what actions have in common and offers no create(), so a script cannot make a bare Action.
// It is in this group, which engineBindingClasses() adds ahead of the action group.
const BindingClass& actionClass() {
    // setTag() matters together with the node functions getActionByTag() and stopActionByTag(),
    // which find a running action by that number.
    static const BindingClass binding =
        engineClass<Action>("Action", "eng.Ref")
            .doc("Something that changes a node over time (see the actions).")
            .function<&Action::getTag>("getTag", "")
            .function<&Action::setTag>("setTag", "")
            .function<&Action::isDone>("isDone", "")
            .function<&Action::getTarget>("getTarget", "the node it runs on, or nil")
            .build();
    return binding;
}

} // namespace

// Returns the same vector on every call. The binding tables it points to are function-local
// statics as well, so the pointers stay valid while the program runs.
const std::vector<const BindingClass*>& sceneBindingClasses() {
    // The order is the registration order, and each class stands after its base: Node before
    // ColorNode, ColorNode before Layer and Sprite, Layer before LayerColor, and Sprite before
    // LabelTTF. Keep a new class behind the one it names as its base. The bases named "eng.Ref"
    // are met by engineBindingClasses(), which puts Ref ahead of this group.
    static const std::vector<const BindingClass*> classes = {
        &nodeClass(),          &colorNodeClass(),
        &sceneClass(),         &layerClass(),
        &layerColorClass(),    &spriteClass(),
        &spriteFrameClass(),   &textureClass(),
        &textureCacheModule(), &spriteFrameCacheModule(),
        &directorModule(),     &actionClass(),
        &labelClass(),         &renderTextureClass(),
        &clippingNodeClass()};
    return classes;
}

// The hook is set once on the Node class, not per node, and the handler id passed with each event
// tells which script function is meant. Until it is installed, registerScriptHandler() can hand
// ids to nodes but this code does not run them. Installing it again only sets the same function
// pointer.
void installNodeScriptEvents() { Node::setScriptEventHook(&runNodeScriptEvent); }

} // namespace eng
