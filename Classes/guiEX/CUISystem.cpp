#include "Classes/guiEX/CUISystem.h"

#include "Classes/CallFunManager.h"
#include "Classes/CallLuaFun.h"
#include "Classes/guiEX/CRadioGrounp.h"
#include "engine/ui/Control.h"

CUISystem* CUISystem::getInstance() {
    static CUISystem* instance = new CUISystem();
    return instance;
}

CUISystem::~CUISystem() {
    for (auto& entry : m_radioGroups)
        entry.second->release();
    m_radioGroups.clear();
}

// --- radio groups -----------------------------------------------------------

CRadioGrounp* CUISystem::getRadioGroup(const std::string& name) {
    return getInstance()->createRadioGroup(name);
}

CRadioGrounp* CUISystem::createRadioGroup(const std::string& name) {
    auto found = m_radioGroups.find(name);
    if (found != m_radioGroups.end()) return found->second;
    CRadioGrounp* group = CRadioGrounp::create(name);
    if (group) m_radioGroups[name] = group;
    return group;
}

void CUISystem::releaseRadioGroup(const std::string& name) { getInstance()->cleanRadioGroup(name); }

void CUISystem::cleanRadioGroup(const std::string& name) {
    auto found = m_radioGroups.find(name);
    if (found != m_radioGroups.end()) found->second->releaseMembers();
}

// --- control events and sound -----------------------------------------------

// The control owns its handler and releases it when it goes; scripts pass
// one function's id to several controls, so each gets an id of its own.
void CUISystem::registControlEventHandler(eng::Control* control, int handler, int handlerType) {
    if (!control) return;
    if (int own = CopyLuaHandler(handler)) control->registerControlEventHandler(own, handlerType);
}

void CUISystem::onHandleControlEvent(eng::Ref* sender, int eventType) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node || node->getScriptHandler() == 0) return;
    // The sound's handler may remove the control from the screen.
    node->retain();
    onPlaySoundEffect(node);
    if (int handler = node->getScriptHandler()) CallLuaHandler(handler, {eventType});
    node->release();
}

void CUISystem::onHandleMenuEvent(eng::Ref*) {}

void CUISystem::registControlSoundEffect(int functionIndex) {
    getInstance()->setControlSoundEffect(CallFunManager::getFunction(functionIndex));
}

// The same handler installed again stays: releasing it first would leave a
// sound that names a function no longer stored.
void CUISystem::setControlSoundEffect(int handler) {
    if (handler == m_soundHandler) return;
    unregistControlSoundEffect();
    m_soundHandler = handler;
}

void CUISystem::unregistControlSoundEffect() {
    if (m_soundHandler == 0) return;
    ReleaseLuaHandler(m_soundHandler);
    m_soundHandler = 0;
}

void CUISystem::onPlaySoundEffect(eng::Node* node) {
    if (m_soundHandler != 0) CallLuaHandlerWithObject(m_soundHandler, node, "eng.Layer");
}
