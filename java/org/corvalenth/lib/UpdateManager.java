package org.corvalenth.lib;

/** The native side of the extraction of packaged assets. */
public final class UpdateManager {
    private UpdateManager() {}

    /** Extracts the packaged images into destDir; may run on a background thread. */
    public static native void ReleaseApk(String destDir);
}
