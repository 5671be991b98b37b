package org.corvalenth.lib;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * What a device would show on screen (dialogs, the loading indicator,
 * notifications, sharing), as one line on standard error each, in UTF-8
 * whatever the locale, so a person running the desktop host sees it.
 */
final class DesktopConsole {
    private static final PrintStream ERR =
            new PrintStream(new FileOutputStream(FileDescriptor.err), true, StandardCharsets.UTF_8);

    private DesktopConsole() {}

    /** Writes "kind: text". */
    static synchronized void show(String kind, String text) {
        ERR.println(kind + ": " + text);
    }

    /** A text argument as shown: quoted, or null. */
    static String quoted(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }
}
