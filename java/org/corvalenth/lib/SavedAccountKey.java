package org.corvalenth.lib;

import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Base64;
import java.util.EnumSet;
import java.util.Set;

/**
 * The key that protects the saved accounts' passwords on this machine. On a
 * device the platform's key store holds it; the desktop has none, so a file
 * only its owner may read stands in: 32 random bytes in "saved_accounts.key"
 * in the writable directory, mode 0600.
 *
 * <p>A new file has owner-only permissions from the moment it exists: a
 * temporary file is created with mode 0600, filled and synced, then linked to
 * the key's name, which fails if another process made the key first (that key
 * is then used). No mode is ever changed afterwards.
 *
 * <p>The file is read on every call (a small read, next to the list query it
 * serves), so the key in use is always the one on disk: when the file is
 * deleted, the next call makes a new key, and values protected under the old
 * one no longer read.
 *
 * <p>An existing key that group or others may read or write, or that is not a
 * plain file of 32 bytes, is refused: there is no key (one line on standard
 * error), so passwords are neither saved nor read until the file is removed or
 * its mode mended. A key others could read must be taken as known to them, and
 * replacing it on our own would silently lose the passwords it protects.
 */
final class SavedAccountKey {
    static final String FILE_NAME = "saved_accounts.key";
    private static final int KEY_BYTES = 32;
    private static final Set<PosixFilePermission> OWNER_ONLY =
            PosixFilePermissions.fromString("rw-------");
    private static final Set<PosixFilePermission> GROUP_OR_OTHERS = EnumSet.of(
            PosixFilePermission.GROUP_READ, PosixFilePermission.GROUP_WRITE,
            PosixFilePermission.GROUP_EXECUTE, PosixFilePermission.OTHERS_READ,
            PosixFilePermission.OTHERS_WRITE, PosixFilePermission.OTHERS_EXECUTE);
    private static final SecureRandom RANDOM = new SecureRandom();

    private SavedAccountKey() {}

    /** Base64 of the key in directory, made if there is none; null when there is no usable key. */
    static synchronized String inDirectory(File directory) {
        Path file = directory.toPath().resolve(FILE_NAME);
        byte[] key = null;
        try {
            key = Files.exists(file, LinkOption.NOFOLLOW_LINKS) ? existing(file) : created(file);
            return key == null ? null : Base64.getEncoder().encodeToString(key);
        } catch (IOException | UnsupportedOperationException e) {
            DesktopConsole.show("accounts", "no saved-account key: " + e);
            return null;
        } finally {
            if (key != null) Arrays.fill(key, (byte) 0);
        }
    }

    // The key of an existing file; null when the file is refused.
    private static byte[] existing(Path file) throws IOException {
        PosixFileAttributes attributes =
                Files.readAttributes(file, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        Set<PosixFilePermission> permissions = attributes.permissions();
        permissions.retainAll(GROUP_OR_OTHERS);
        if (!attributes.isRegularFile()) return refused(file, "is not a plain file");
        if (!permissions.isEmpty())
            return refused(file, "may be used by others (remove it or make it mode 0600)");
        byte[] key = new byte[KEY_BYTES];
        ByteBuffer buffer = ByteBuffer.allocate(KEY_BYTES + 1);
        try (FileChannel channel = FileChannel.open(
                     file, StandardOpenOption.READ, LinkOption.NOFOLLOW_LINKS)) {
            while (buffer.hasRemaining()) {
                if (channel.read(buffer) < 0) break;
            }
            buffer.flip();
            if (buffer.remaining() != KEY_BYTES)
                return refused(file, "does not hold " + KEY_BYTES + " bytes");
            buffer.get(key);
            return key;
        } finally {
            Arrays.fill(buffer.array(), (byte) 0);
        }
    }

    // A new key, or the one another process made at the same time.
    private static byte[] created(Path file) throws IOException {
        Path temporary = Files.createTempFile(file.getParent(), "." + FILE_NAME, ".tmp",
                PosixFilePermissions.asFileAttribute(OWNER_ONLY));
        byte[] key = new byte[KEY_BYTES];
        try {
            RANDOM.nextBytes(key);
            try (FileChannel channel = FileChannel.open(temporary, StandardOpenOption.WRITE)) {
                ByteBuffer buffer = ByteBuffer.wrap(key);
                while (buffer.hasRemaining()) channel.write(buffer);
                channel.force(true);
            }
            Files.createLink(file, temporary);
            return key;
        } catch (FileAlreadyExistsException e) {
            Arrays.fill(key, (byte) 0);
            return existing(file);
        } catch (IOException | RuntimeException e) {
            Arrays.fill(key, (byte) 0);
            throw e;
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    private static byte[] refused(Path file, String problem) {
        DesktopConsole.show("accounts", "saved-account key " + file + " refused: it " + problem);
        return null;
    }
}
