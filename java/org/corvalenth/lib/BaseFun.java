package org.corvalenth.lib;

import java.io.File;
import java.io.IOException;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

/** File copy, URL encoding and the saved-account key for the native core. */
public final class BaseFun {
    private BaseFun() {}

    /**
     * Copies sourcePath to targetPath, creating the target's directory; replace
     * says whether an existing target is overwritten. A failure is one line on
     * standard error.
     */
    public static void copyFile(String sourcePath, String targetPath, boolean replace) {
        if (sourcePath == null || targetPath == null) return;
        Path target = Paths.get(targetPath);
        try {
            Path parent = target.toAbsolutePath().getParent();
            if (parent != null) Files.createDirectories(parent);
            if (replace)
                Files.copy(Paths.get(sourcePath), target, StandardCopyOption.REPLACE_EXISTING);
            else if (!Files.exists(target))
                Files.copy(Paths.get(sourcePath), target);
        } catch (IOException e) {
            DesktopConsole.show(
                    "file", "copy of " + sourcePath + " to " + targetPath + " failed: " + e);
        }
    }

    /** The text URL-encoded as UTF-8 (a space becomes '+'); "" for null. */
    public static String GetUrlencode(String text) {
        return text == null ? "" : URLEncoder.encode(text, StandardCharsets.UTF_8);
    }

    /**
     * The key that protects saved-account passwords: base64 of 32 bytes, made on
     * first use; null when there is no usable key (see SavedAccountKey).
     */
    public static String GetSavedAccountKey() {
        return SavedAccountKey.inDirectory(new File(QVRNativeBridge.GetAbsolutePath()));
    }
}
