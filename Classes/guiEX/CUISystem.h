#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Control;
class Node;
} // namespace eng

class CRadioGrounp;

// The process-wide hub of script-built screens: the named radio groups, and
// the control events and the one control sound that scripts hook into.
// Created on first use and kept while the program runs. Main thread only.
class CUISystem : public eng::Ref {
public:
    static CUISystem* getInstance();

    // The group registered under the name, made and registered first when
    // missing; the registry owns it.
    static CRadioGrounp* getRadioGroup(const std::string& name);
    CRadioGrounp* createRadioGroup(const std::string& name);
    // Empties the named group if there is one; it stays registered.
    static void releaseRadioGroup(const std::string& name);
    void cleanRadioGroup(const std::string& name);

    // The control runs the handler's function (a script handler id) for the
    // events of the mask `handlerType`, through an id of its own. Nothing for
    // a null control or an unknown handler.
    static void registControlEventHandler(eng::Control* control, int handler, int handlerType);
    // Forwards one control event to the script handler kept on the sender's
    // node, after the control sound; nothing without that handler.
    void onHandleControlEvent(eng::Ref* sender, int eventType);
    void onHandleMenuEvent(eng::Ref* sender);

    // Installs the function of a CallFunManager index as the control sound.
    static void registControlSoundEffect(int functionIndex);
    // Replaces the sound handler, releasing the one it had.
    void setControlSoundEffect(int handler);
    void unregistControlSoundEffect();
    int getControlSoundEffect() const { return m_soundHandler; }
    // Runs the sound handler with the node; nothing without one.
    void onPlaySoundEffect(eng::Node* node);

private:
    CUISystem() = default;
    ~CUISystem() override;

    int m_soundHandler = 0;
    std::map<std::string, CRadioGrounp*> m_radioGroups;
};
