#pragma once

// The native facade through which scripts reach platform services. All
// operations are static and run on the main thread.
class CCrossPlatform {
public:
    // Registers the script bindings and runs the game configuration script
    // "publicscript/gameconfig".
    static void LoadGameConfig();
    // Hides the loading indicator.
    static void StopLoading();
    // Tells the Java side that asset extraction progressed.
    static void SetReleasePercent();
};
