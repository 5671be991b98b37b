/*
 * Puts a touch listener in front when the layer enters and relays touches to a single retained
 * menu. The listener's callbacks lead to the layer's own touch methods: onTouchBegan claims the
 * touch and records in m_menuTracking whether the menu accepted it, and the later phases reach the
 * menu only while that flag is set. Leaving the screen or changing the menu clears the flag.
 */
#include "Classes/guiEX/CModalDialogLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

CModalDialogLayer* CModalDialogLayer::create(int touchPriority) {
    auto* layer = new CModalDialogLayer();
    if (!layer->init(touchPriority)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CModalDialogLayer::~CModalDialogLayer() { SetMenu(nullptr); }

void CModalDialogLayer::SetMenu(eng::Menu* menu) {
    // Setting the same menu again must not cut off a touch it is following.
    if (menu == m_menu) return;
    if (menu) menu->retain();
    if (m_menu) m_menu->release();
    m_menu = menu;
    // The new menu has not seen the start of a touch in progress, so it must not get the rest of
    // it.
    m_menuTracking = false;
}

bool CModalDialogLayer::init(int touchPriority) {
    m_touchPriority = touchPriority;
    return true;
}

void CModalDialogLayer::onEnter() {
    eng::Layer::onEnter();
    listenBeforeEverything();
}

// The layer's listener slot keeps it: the layer removes it on exit. A script
// that enabled the layer's touches has a listener there already, bound to the
// same handlers; it is moved in front all the same.
void CModalDialogLayer::listenBeforeEverything() {
    eng::Director* director = eng::Director::existingInstance();
    if (!director) return;
    eng::EventDispatcher* events = director->getEventDispatcher();
    if (!m_touchListener) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
            return onTouchBegan(touch, event);
        };
        listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
            onTouchMoved(touch, event);
        };
        listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
            onTouchEnded(touch, event);
        };
        listener->onTouchCancelled = [this](eng::Touch* touch, eng::Event* event) {
            onTouchCancelled(touch, event);
        };
        events->addEventListenerWithSceneGraphPriority(listener, this);
        listener->retain();
        m_touchListener = listener;
    }
    events->setPriority(m_touchListener, m_touchPriority);
}

void CModalDialogLayer::onExit() {
    m_menuTracking = false;
    eng::Layer::onExit();
}

bool CModalDialogLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Without a menu the flag is already false, as SetMenu clears it on each change.
    if (m_menu) m_menuTracking = m_menu->onTouchBegan(touch, event);
    return true;
}

void CModalDialogLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (m_menu && m_menuTracking) m_menu->onTouchMoved(touch, event);
}

void CModalDialogLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (!m_menu || !m_menuTracking) return;
    // Cleared before the menu runs, so that an action that swaps the menu or closes the dialog
    // finds no touch in progress.
    m_menuTracking = false;
    m_menu->onTouchEnded(touch, event);
}

void CModalDialogLayer::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    if (!m_menu || !m_menuTracking) return;
    m_menuTracking = false;
    m_menu->onTouchCancelled(touch, event);
}
