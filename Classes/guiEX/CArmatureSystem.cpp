/*
 * The hooks have empty bodies, so handler ids passed to them are neither stored nor released; only
 * getInstance does any work, building the one object on its first call.
 */
#include "Classes/guiEX/CArmatureSystem.h"

CArmatureSystem* CArmatureSystem::getInstance() {
    static CArmatureSystem* instance = new CArmatureSystem();
    return instance;
}

void CArmatureSystem::registMovementEventHandler(eng::Ref*, int) {}

void CArmatureSystem::unregistMovementEventHandler(eng::Ref*) {}

void CArmatureSystem::registFrameEventHandler(eng::Ref*, int) {}

void CArmatureSystem::unregistFrameEventHandler(eng::Ref*) {}

void CArmatureSystem::onHandleMovementEvent(eng::Ref*, int, const std::string&) {}

void CArmatureSystem::onHandleFrameEvent(eng::Ref*, const std::string&, int, int) {}
