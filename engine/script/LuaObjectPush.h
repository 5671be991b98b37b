#pragma once

struct lua_State;

namespace eng {

class Ref;

// Pushing native objects to scripts.
//
// An engine object (Ref) is pushed as an engine-tracked object: the script
// holds a handle, not a reference. The object lives as long as the scene
// graph or a retain() keeps it; when it is destroyed the handle is emptied,
// so a script that still uses it gets an "invalid 'cobj'" error.
//
// A plain object created for a script is pushed with ownership: the script
// garbage collector deletes it.
// address is the object as the class it is pushed as (what the script
// handle holds); object is the same object as its engine base.
void pushTrackedObject(lua_State* state, void* address, Ref* object, const char* scriptType);
void pushOwnedObject(lua_State* state, void* object, const char* scriptType);

// Starts and stops forgetting destroyed engine objects on this state.
void beginObjectTracking(lua_State* state);
void endObjectTracking(lua_State* state);

} // namespace eng
