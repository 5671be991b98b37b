package org.corvalenth.testing;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The memory of the recording doubles. A double's method hands its arguments
 * to one of the record methods, which notes the double's class, method name
 * and JNI descriptor as the JVM resolved them (so overloads are told apart)
 * with the arguments, and answers with the result programmed for that method
 * (false, 0, 0.0 or null when none is). A method can also be programmed to
 * throw.
 */
public final class CallRecorder {
    private static final StackWalker WALKER =
            StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE);
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> results = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static String lastThread = "";

    private CallRecorder() {}

    /** Forgets the calls, the programmed results and the programmed failures. */
    public static synchronized void reset() {
        calls.clear();
        results.clear();
        throwing.clear();
        lastThread = "";
    }

    /**
     * The calls since the last take, one line each: "Class.methodDescriptor"
     * and the arguments after a space each, texts quoted with non-ASCII
     * characters as \\uXXXX, a null text as null.
     */
    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    /** The name of the thread that made the last call. */
    public static synchronized String lastThread() {
        return lastThread;
    }

    /** method: "Class.methodDescriptor" as takeCalls writes it. */
    public static synchronized void willReturn(String method, String text) {
        results.put(method, text);
    }

    public static synchronized void willReturnBoolean(String method, boolean value) {
        results.put(method, value);
    }

    public static synchronized void willReturnInt(String method, int value) {
        results.put(method, value);
    }

    public static synchronized void willReturnDouble(String method, double value) {
        results.put(method, value);
    }

    public static synchronized void willThrow(String method) {
        throwing.add(method);
    }

    /** The live Java threads, attached native threads included. */
    public static int liveThreadCount() {
        return Thread.getAllStackTraces().size();
    }

    public static void record(Object... arguments) {
        recorded(arguments);
    }

    public static boolean recordBoolean(Object... arguments) {
        Object result = recorded(arguments);
        return result != null && (Boolean) result;
    }

    public static int recordInt(Object... arguments) {
        Object result = recorded(arguments);
        return result == null ? 0 : (Integer) result;
    }

    public static double recordDouble(Object... arguments) {
        Object result = recorded(arguments);
        return result == null ? 0.0 : (Double) result;
    }

    public static String recordText(Object... arguments) {
        return (String) recorded(arguments);
    }

    private static synchronized Object recorded(Object[] arguments) {
        String method = callingDouble();
        StringBuilder line = new StringBuilder(method);
        for (Object argument : arguments) line.append(' ').append(shown(argument));
        calls.add(line.toString());
        lastThread = Thread.currentThread().getName();
        if (throwing.contains(method))
            throw new IllegalStateException("programmed failure of " + method);
        return results.get(method);
    }

    private static String callingDouble() {
        StackWalker.StackFrame frame = WALKER.walk(frames -> frames
                .filter(f -> f.getDeclaringClass() != CallRecorder.class)
                .findFirst()
                .orElseThrow());
        return frame.getDeclaringClass().getSimpleName() + "." + frame.getMethodName()
                + frame.getDescriptor();
    }

    private static String shown(Object argument) {
        if (!(argument instanceof String)) return String.valueOf(argument);
        StringBuilder text = new StringBuilder("\"");
        for (char c : ((String) argument).toCharArray()) {
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') text.append(c);
            else text.append(String.format("\\u%04x", (int) c));
        }
        return text.append('"').toString();
    }
}
