#pragma once

// One event for the main loop. Global::AddEvent allocates it, the queue owns
// it until the main loop takes it, and the main loop frees it after dispatch.
struct ClientEvent {
    int code;  // selects the handling in Global::DequeueEvent
    int value; // carried along; the dispatcher does not read it
};
