package org.corvalenth.lib;

import org.corvalenth.eng.EngineRenderer;

/**
 * The desktop stand-in for the game's activity. Like the activity, it loads the
 * native library when the class initialises (from java.library.path), so the
 * library belongs to the application's class loader and the native methods of
 * the application's classes resolve. The host drives it from the thread that
 * runs the engine: that thread is the renderer's thread.
 *
 * <p>Native methods that reach Lua or the engine (every one of
 * QVRNativeBridge and CGameDialog but GetBoolUserDefault, SetBoolUserDefault,
 * GetSavedUserPwdsCount and GetLastUserPwdByPos) must run on the renderer's
 * thread. Desktop code on any other thread (a dialog's answer, a platform
 * callback) hands such a call to {@link #queueEvent}, which runs it at the
 * start of the next frame; the input dialog answers through
 * {@link #answerInputDialog}.
 */
public final class DesktopActivity {
    static {
        System.loadLibrary("mobrel");
    }

    // The activity the engine runs in: the last one made (the host makes one).
    private static volatile DesktopActivity current;

    private final EngineRenderer renderer = new EngineRenderer(this);

    /** writableDirectory: the application's own files (downloads, screenshots). */
    public DesktopActivity(String writableDirectory) {
        QVRNativeBridge.useWritableDirectory(writableDirectory);
        current = this;
    }

    /**
     * Runs event on the renderer's thread at the start of the next frame; any
     * thread may call it. Dropped when no activity exists or it was destroyed.
     */
    public static void queueEvent(Runnable event) {
        DesktopActivity activity = current;
        if (activity != null) activity.renderer.queueEvent(event);
    }

    /** The texts confirmed in the input dialog, handed to the scripts (CGameDialog.InputOk). */
    public static void answerInputDialog(String first, String second) {
        queueEvent(() -> CGameDialog.InputOk(first, second));
    }

    /** Initialises the engine and launches the game; false when the launch failed. */
    public boolean onCreate() {
        return renderer.onSurfaceCreated();
    }

    /** Runs the queued events, then one frame. */
    public void onDrawFrame(float dt) {
        renderer.onDrawFrame(dt);
    }

    public void onPause() {
        renderer.onPause();
    }

    public void onResume() {
        renderer.onResume();
    }

    /** Waits for an asset extraction under way, which uses the engine, then ends the engine. */
    public void onDestroy() {
        AssetExtraction.await();
        renderer.onDestroy();
    }
}
