package org.corvalenth.eng;

/**
 * The engine's face towards the activity: the activity's GL thread calls these
 * in the order of the activity's life (create once the surface exists, one draw
 * per frame, pause and resume, destroy), and each runs the engine on that
 * thread. The native library must be loaded before the first call.
 */
public final class EngineRenderer {
    private final Object activity;

    /** activity is handed to the game's native initialisation hook. */
    public EngineRenderer(Object activity) {
        this.activity = activity;
    }

    /** Initialises the engine and launches the game; false when the launch failed. */
    public boolean onSurfaceCreated() {
        return nativeCreate(activity);
    }

    /** Runs one frame, dt seconds after the previous one. */
    public void onDrawFrame(float dt) {
        nativeDrawFrame(dt);
    }

    public void onPause() {
        nativePause();
    }

    public void onResume() {
        nativeResume();
    }

    /** Ends the game and the engine; no call may follow. */
    public void onDestroy() {
        nativeDestroy();
    }

    private static native boolean nativeCreate(Object activity);

    private static native void nativeDrawFrame(float dt);

    private static native void nativePause();

    private static native void nativeResume();

    private static native void nativeDestroy();
}
