package org.corvalenth.lib;

import org.corvalenth.eng.EngineRenderer;

/**
 * The desktop stand-in for the game's activity. Like the activity, it loads the
 * native library when the class initialises (from java.library.path), so the
 * library belongs to the application's class loader and the native methods of
 * the application's classes resolve. The host drives it from the thread that
 * runs the engine.
 */
public final class DesktopActivity {
    static {
        System.loadLibrary("mobrel");
    }

    private final EngineRenderer renderer = new EngineRenderer(this);

    /** writableDirectory: the application's own files (downloads, screenshots). */
    public DesktopActivity(String writableDirectory) {
        QVRNativeBridge.useWritableDirectory(writableDirectory);
    }

    /** Initialises the engine and launches the game; false when the launch failed. */
    public boolean onCreate() {
        return renderer.onSurfaceCreated();
    }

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
