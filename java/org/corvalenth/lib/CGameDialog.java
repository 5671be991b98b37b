package org.corvalenth.lib;

/**
 * Dialogs and the loading indicator for the native core, shown on the desktop
 * as one line each on standard error, and the native entry points the dialogs
 * answer through. Passwords are never shown.
 */
public final class CGameDialog {
    private CGameDialog() {}

    /** The dialog's answer comes back through InputOk. */
    public static void OpenInputDialog(int first, int second, String text, String hint) {
        DesktopConsole.show("dialog", "input " + first + " " + second + " "
                + DesktopConsole.quoted(text) + ", hint " + DesktopConsole.quoted(hint));
    }

    public static void ShowLoginPopDialog(String message) {
        DesktopConsole.show("dialog", "login message " + DesktopConsole.quoted(message));
    }

    public static void ShowRegistPopDialog(String message) {
        DesktopConsole.show("dialog", "registration message " + DesktopConsole.quoted(message));
    }

    public static void ShowRegistDialogWithDefault(
            String defaultAccountName, String defaultPassword) {
        DesktopConsole.show(
                "dialog", "registration, account " + DesktopConsole.quoted(defaultAccountName));
    }

    public static void ShowProcessing(String message) {
        DesktopConsole.show("loading", "shown " + DesktopConsole.quoted(message));
    }

    public static void DissmissProcessing() {
        DesktopConsole.show("loading", "hidden");
    }

    public static native void InputOk(String first, String second);

    public static native void DelUserPwd(String name);

    public static native int GetSavedUserPwdsCount();

    /** kind 1: the account name at position; kind 2: its password. */
    public static native String GetLastUserPwdByPos(int position, int kind);

    public static native void AddLastUserPwds(String name, String password);
}
