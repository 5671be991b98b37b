package org.corvalenth.lib;

import org.corvalenth.testing.CallRecorder;

/** Recording double of the file and URL helpers. */
public final class BaseFun {
    private BaseFun() {}

    public static void copyFile(String sourcePath, String targetPath, boolean replace) {
        CallRecorder.record(sourcePath, targetPath, replace);
    }

    public static String GetUrlencode(String text) { return CallRecorder.recordText(text); }

    public static String GetSavedAccountKey() { return CallRecorder.recordText(); }
}
