package org.corvalenth.lib;

import org.corvalenth.testing.CallRecorder;

/** Recording double of the dialogs and the loading indicator. */
public final class CGameDialog {
    private CGameDialog() {}

    public static void OpenInputDialog(int first, int second, String text, String hint) {
        CallRecorder.record(first, second, text, hint);
    }

    public static void ShowLoginPopDialog(String message) { CallRecorder.record(message); }

    public static void ShowRegistPopDialog(String message) { CallRecorder.record(message); }

    public static void ShowRegistDialogWithDefault(
            String defaultAccountName, String defaultPassword) {
        CallRecorder.record(defaultAccountName, defaultPassword);
    }

    public static void ShowProcessing(String message) { CallRecorder.record(message); }

    public static void DissmissProcessing() { CallRecorder.record(); }
}
