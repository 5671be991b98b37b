#pragma once

#include <string>

#include "engine/base/Ref.h"

// Where scripts hook skeletal-armature movement and frame events. The hooks
// are accepted and do nothing: no armature sends such events yet. Armatures,
// their animations and bones are taken as plain engine objects. Created on
// first use and kept while the program runs.
class CArmatureSystem : public eng::Ref {
public:
    static CArmatureSystem* getInstance();

    static void registMovementEventHandler(eng::Ref* animation, int handler);
    static void unregistMovementEventHandler(eng::Ref* animation);
    static void registFrameEventHandler(eng::Ref* animation, int handler);
    static void unregistFrameEventHandler(eng::Ref* animation);
    void onHandleMovementEvent(eng::Ref* armature, int movementType, const std::string& movementId);
    void onHandleFrameEvent(eng::Ref* bone, const std::string& eventName, int originFrameIndex,
                            int currentFrameIndex);

private:
    CArmatureSystem() = default;
};
