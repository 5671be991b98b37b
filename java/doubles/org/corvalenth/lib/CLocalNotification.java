package org.corvalenth.lib;

import org.corvalenth.testing.CallRecorder;

/** Recording double of the local notifications. */
public final class CLocalNotification {
    private CLocalNotification() {}

    public static void SetNotificationAlarm(int id, String first, String second) {
        CallRecorder.record(id, first, second);
    }

    public static void CancelNotification(int id) { CallRecorder.record(id); }

    public static void ClearAllNotification() { CallRecorder.record(); }
}
