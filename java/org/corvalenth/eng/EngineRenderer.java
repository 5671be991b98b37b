package org.corvalenth.eng;

/**
 * The engine's face towards the activity: the activity's GL thread calls these
 * in the order of the activity's life (create once the surface exists, one draw
 * per frame, pause and resume, destroy), and each runs the engine on that
 * thread. The native library must be loaded before the first call. Other
 * threads reach the engine through queueEvent, never by calling the engine's
 * native methods themselves.
 */
public final class EngineRenderer {
    private final Object activity;
    private final RendererQueue queue = new RendererQueue();

    /** activity is handed to the game's native initialisation hook. */
    public EngineRenderer(Object activity) {
        this.activity = activity;
    }

    /** Initialises the engine and launches the game; false when the launch failed. */
    public boolean onSurfaceCreated() {
        return nativeCreate(activity);
    }

    /**
     * Runs event on this renderer's thread at the start of the next frame; any
     * thread may call it. After onDestroy the event is dropped.
     */
    public void queueEvent(Runnable event) {
        queue.post(event);
    }

    /** Runs the queued events, then one frame, dt seconds after the previous one. */
    public void onDrawFrame(float dt) {
        queue.runPosted();
        nativeDrawFrame(dt);
    }

    public void onPause() {
        nativePause();
    }

    public void onResume() {
        nativeResume();
    }

    /** Ends the game and the engine; no call may follow. Queued events are dropped. */
    public void onDestroy() {
        queue.close();
        nativeDestroy();
    }

    /**
     * The activity's touches, on this renderer's thread (the activity's touch
     * handler posts them with queueEvent): positions in the surface's pixels
     * with the origin at the top left, as the platform reports them.
     */
    public void handleActionDown(int id, float x, float y) {
        nativeTouchesBegin(id, x, y);
    }

    public void handleActionUp(int id, float x, float y) {
        nativeTouchesEnd(id, x, y);
    }

    /** Every touch that moved: ids[i] is at (xs[i], ys[i]). */
    public void handleActionMove(int[] ids, float[] xs, float[] ys) {
        nativeTouchesMove(ids, xs, ys);
    }

    public void handleActionCancel(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancel(ids, xs, ys);
    }

    /**
     * A key went down or up, by the platform's key code; true when the engine
     * takes it (the back and menu keys), false to leave it to the platform.
     */
    public boolean handleKeyDown(int keyCode) {
        return nativeKeyEvent(keyCode, true);
    }

    public boolean handleKeyUp(int keyCode) {
        return nativeKeyEvent(keyCode, false);
    }

    private static native boolean nativeCreate(Object activity);

    private static native void nativeDrawFrame(float dt);

    private static native void nativePause();

    private static native void nativeResume();

    private static native void nativeDestroy();

    private static native void nativeTouchesBegin(int id, float x, float y);

    private static native void nativeTouchesEnd(int id, float x, float y);

    private static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    private static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    private static native boolean nativeKeyEvent(int keyCode, boolean pressed);
}
