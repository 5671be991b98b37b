package org.corvalenth.lib;

import java.io.File;

/**
 * The desktop's extraction of the packaged images, as a device's updater runs
 * it after an install: a thread of its own hands the directory to the native
 * side (UpdateManager.ReleaseApk), which copies the package's images there.
 * The target is the writable directory: the application's own files, where
 * GetLoadFilePath already prefers a file over the packaged one, and never the
 * shipped game's tree.
 */
final class AssetExtraction {
    private static Thread running;

    private AssetExtraction() {}

    /** Starts extracting into directory unless an extraction is still running. */
    static synchronized void start(File directory) {
        if (running != null && running.isAlive()) {
            DesktopConsole.show("update", "asset extraction asked; one is still running");
            return;
        }
        String target = directory.getPath() + File.separator;
        running = new Thread(() -> {
            UpdateManager.ReleaseApk(target);
            DesktopConsole.show("update", "asset extraction into " + target + " finished");
        }, "mobrel-asset-extraction");
        running.setDaemon(true);
        DesktopConsole.show("update", "asset extraction into " + target + " started");
        running.start();
    }

    /** Waits for the extraction started last, if any: the engine must outlive it. */
    static void await() {
        Thread thread;
        synchronized (AssetExtraction.class) {
            thread = running;
        }
        if (thread == null) return;
        boolean interrupted = false;
        while (thread.isAlive()) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }
}
