package org.corvalenth.lib;

/**
 * Local notifications (alarms) for the native core, shown on the desktop as one
 * line each on standard error.
 */
public final class CLocalNotification {
    private CLocalNotification() {}

    public static void SetNotificationAlarm(int id, String first, String second) {
        DesktopConsole.show("notification", "alarm " + id + " " + DesktopConsole.quoted(first) + " "
                + DesktopConsole.quoted(second));
    }

    public static void CancelNotification(int id) {
        DesktopConsole.show("notification", "alarm " + id + " cancelled");
    }

    public static void ClearAllNotification() {
        DesktopConsole.show("notification", "all cleared");
    }
}
