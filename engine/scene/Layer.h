#pragma once

#include <functional>

#include "engine/scene/ColorNode.h"

namespace eng {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

// A full-screen coloured node that screens are built from: the size of the
// design area, anchor ignored, opacity and colour cascading to its children.
//
// Touches reach a layer through its hooks once touches are enabled: the
// layer listens while it is running, one touch at a time, and answers
// onTouchBegan with true to claim a touch (its moves and end follow). A
// touch priority of 0 orders the layer by drawing order (front-most first);
// any other value is a fixed priority (below 0 before every drawing-order
// listener, lowest first). A hidden layer claims no new touch, whatever its
// priority. Changing the mode, priority or swallowing while running
// registers the layer anew: a touch it had claimed is not followed further.
//
// With the keypad enabled, the device's back and menu keys reach
// onKeyBackClicked and onKeyMenuClicked when they are released.
//
// The default hooks run the script handlers when scripts set them; a
// subclass overrides the hooks instead.
class Layer : public ColorNode {
public:
    enum class TouchMode { ONE_BY_ONE };

    // The kind is "began", "moved", "ended" or "cancelled"; the answer to
    // "began" claims the touch.
    using ScriptTouchHandler = std::function<bool(const char* kind, Touch* touch)>;
    // The key is "backClicked" or "menuClicked".
    using ScriptKeypadHandler = std::function<void(const char* key)>;

    static Layer* create();
    ~Layer() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void onKeyBackClicked();
    virtual void onKeyMenuClicked();

    // An empty handler removes the script's.
    void setScriptTouchHandler(ScriptTouchHandler handler) {
        m_scriptTouchHandler = std::move(handler);
    }
    void setScriptKeypadHandler(ScriptKeypadHandler handler) {
        m_scriptKeypadHandler = std::move(handler);
    }

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

    // Shown now: this layer and all its ancestors visible.
    bool isShownWithAncestors() const;

    // The layer's touch listener while it listens, null otherwise. A
    // subclass that registers a listener of its own may keep it here,
    // retained: the layer removes and releases it on exit or when the touch
    // settings change.
    EventListenerTouchOneByOne* m_touchListener = nullptr;

private:
    void updateTouchListener();
    void addTouchListener();
    void removeTouchListener();
    void updateKeypadListener();
    void removeKeypadListener();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::ONE_BY_ONE;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    EventListenerKeyboard* m_keypadListener = nullptr;
    ScriptTouchHandler m_scriptTouchHandler;
    ScriptKeypadHandler m_scriptKeypadHandler;
};

} // namespace eng
