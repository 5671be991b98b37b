package org.corvalenth.lib;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.UUID;

/** Device and memory figures of the desktop, from the OS where it tells them, else from the JVM. */
final class DesktopSystem {
    private static final double KILOBYTES_PER_MEGABYTE = 1024;
    private static final double BYTES_PER_MEGABYTE = 1024 * 1024;

    private DesktopSystem() {}

    /** The writable directory the engine uses when none is given. */
    static File defaultWritableDirectory() {
        String dataHome = System.getenv("XDG_DATA_HOME");
        if (dataHome != null && !dataHome.isEmpty()) return new File(dataHome, "mobrel");
        return new File(System.getProperty("user.home"), ".local/share/mobrel");
    }

    /** Resident memory of the process in MB. */
    static double usedMemoryMegabytes() {
        long kilobytes = kilobytesField("/proc/self/status", "VmRSS:");
        if (kilobytes >= 0) return kilobytes / KILOBYTES_PER_MEGABYTE;
        Runtime runtime = Runtime.getRuntime();
        return (runtime.totalMemory() - runtime.freeMemory()) / BYTES_PER_MEGABYTE;
    }

    /** Memory the system can still give out, in MB. */
    static double useableMemoryMegabytes() {
        long kilobytes = kilobytesField("/proc/meminfo", "MemAvailable:");
        if (kilobytes >= 0) return kilobytes / KILOBYTES_PER_MEGABYTE;
        Runtime runtime = Runtime.getRuntime();
        long used = runtime.totalMemory() - runtime.freeMemory();
        return (runtime.maxMemory() - used) / BYTES_PER_MEGABYTE;
    }

    /** The machine's id, stable across runs; a name-based id when the OS has none. */
    static String deviceId() {
        String machineId = firstLine("/etc/machine-id");
        if (!machineId.isEmpty()) return machineId;
        String seed =
                firstLine("/proc/sys/kernel/hostname") + "/" + System.getProperty("user.name");
        return UUID.nameUUIDFromBytes(seed.getBytes(StandardCharsets.UTF_8)).toString();
    }

    /** "os version arch; vm java-version; N processors". */
    static String deviceInfo() {
        return System.getProperty("os.name") + " " + System.getProperty("os.version") + " "
                + System.getProperty("os.arch") + "; " + System.getProperty("java.vm.name") + " "
                + System.getProperty("java.version") + "; "
                + Runtime.getRuntime().availableProcessors() + " processors";
    }

    // The number of a "Name:   123 kB" line, or -1.
    private static long kilobytesField(String file, String name) {
        for (String line : lines(file)) {
            if (!line.startsWith(name)) continue;
            String[] words = line.substring(name.length()).trim().split("\\s+");
            try {
                return Long.parseLong(words[0]);
            } catch (NumberFormatException e) {
                return -1;
            }
        }
        return -1;
    }

    private static String firstLine(String file) {
        List<String> lines = lines(file);
        return lines.isEmpty() ? "" : lines.get(0).trim();
    }

    private static List<String> lines(String file) {
        Path path = Paths.get(file);
        try {
            return Files.readAllLines(path, StandardCharsets.UTF_8);
        } catch (IOException e) {
            return List.of();
        }
    }
}
