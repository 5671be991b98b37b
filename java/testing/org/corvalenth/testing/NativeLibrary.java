package org.corvalenth.testing;

/**
 * Loads libmobrel from java.library.path when the class initialises, as the
 * activity does, for tests that run the library in a plain JVM with only the
 * Java classes they choose on the class path.
 */
public final class NativeLibrary {
    static {
        System.loadLibrary("mobrel");
    }

    private NativeLibrary() {}
}
