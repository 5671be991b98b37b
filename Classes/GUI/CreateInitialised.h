#pragma once

#include <utility>

// The create functions of the table-view layers: object (just made with
// new) initialised with args and handed out autoreleased, or released and
// null when its initialisation fails.
template <typename T, typename... Args> T* createInitialised(T* object, Args&&... args) {
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}
