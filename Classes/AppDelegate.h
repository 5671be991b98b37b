#pragma once

#include "engine/app/Application.h"

// The game's application delegate: launches the engine and the scripts, and
// handles the activity going to the background and coming back.
class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;
    // Ends the audio engine and destroys the Global singleton.
    ~AppDelegate() override;

    // Sets up the view and the Lua engine, loads the game configuration and
    // calls the global Lua function "launch". Returns true.
    bool applicationDidFinishLaunching() override;
    // Stops frame rendering, then pauses the background music.
    void applicationDidEnterBackground() override;
    // Restarts frame rendering; resumes the music unless the stored setting
    // "system_var2" (music muted) is true.
    void applicationWillEnterForeground() override;

private:
    void SetUpView();
    void SetUpScriptEngine();
};
