package org.corvalenth.eng;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * The engine's own dialogs. A device shows them on screen; the desktop writes
 * each as one line on standard error, in UTF-8 whatever the locale, as the
 * application's desktop dialogs do.
 */
public final class EngineDialogs {
    private static final PrintStream ERR =
            new PrintStream(new FileOutputStream(FileDescriptor.err), true, StandardCharsets.UTF_8);

    private EngineDialogs() {}

    /** Writes "message box: [title] message"; a null text is shown as "". */
    public static synchronized void showMessageBox(String title, String message) {
        ERR.println("message box: [" + orEmpty(title) + "] " + orEmpty(message));
    }

    private static String orEmpty(String text) {
        return text == null ? "" : text;
    }
}
