package org.corvalenth.lib;

import java.io.File;

/**
 * General platform services for the native core, and the native core's entry
 * points for Java. The static methods are the desktop's stand-ins for the
 * device's services: files live in the writable directory, device and memory
 * figures come from the OS and the JVM, and what a device would show is one
 * line on standard error. The native methods must be called on the engine's
 * thread.
 */
public final class QVRNativeBridge {
    private static volatile File writableDirectory = DesktopSystem.defaultWritableDirectory();
    private static volatile String sdCardDirectory;

    private QVRNativeBridge() {}

    /** The application's own files; the activity sets it before the engine starts. */
    static void useWritableDirectory(String directory) {
        writableDirectory = new File(directory);
    }

    /** directory: where the game keeps its files on external storage; null forgets it. */
    public static void SetDirInSDCard(String directory) {
        sdCardDirectory = directory;
    }

    public static void DownloadZip() {
        DesktopConsole.show("update", "download of the resource package asked");
    }

    public static void Jni_CheckUpdate(boolean flag) {
        DesktopConsole.show("update", "version check asked (flag " + flag + ")");
    }

    /**
     * Extracts the packaged images (of the package the host was given) into the
     * writable directory, on a thread of its own (AssetExtraction).
     */
    public static void Jni_ReleaseApk() {
        AssetExtraction.start(writableDirectory);
    }

    public static void Jni_SetReleasePercent() {
        DesktopConsole.show("update", "asset extraction progressed");
    }

    /** A relative path is taken from the writable directory. */
    public static boolean IfFileExist(String path) {
        return path != null && resolve(path).isFile();
    }

    /** The writable directory, without a trailing '/'. */
    public static String GetAbsolutePath() {
        return writableDirectory.getPath();
    }

    public static double QueryUsedMemory() {
        return DesktopSystem.usedMemoryMegabytes();
    }

    public static double QueryUseableMemory() {
        return DesktopSystem.useableMemoryMegabytes();
    }

    public static String GetDevicesID() {
        return DesktopSystem.deviceId();
    }

    public static String GetDeviceInfo() {
        return DesktopSystem.deviceInfo();
    }

    /** The directory set by SetDirInSDCard, else the writable directory. */
    public static String GetSDPathStr() {
        String directory = sdCardDirectory;
        return directory != null ? directory : writableDirectory.getPath();
    }

    /** "screenshots/" in the writable directory, created if missing; ends with '/'. */
    public static String GetScreenShotDir() {
        File directory = new File(writableDirectory, "screenshots");
        directory.mkdirs();
        return directory.getPath() + "/";
    }

    /** The downloaded copy in the writable directory if there is one, else the packaged path. */
    public static String GetLoadFilePath(String relativePath) {
        if (relativePath == null) return null;
        File downloaded = new File(writableDirectory, relativePath);
        return downloaded.isFile() ? downloaded.getPath() : relativePath;
    }

    /** The system property "mobrel.version", by default "1.0.0". */
    public static String GetCurVersionString() {
        return System.getProperty("mobrel.version", "1.0.0");
    }

    public static int GetUpdateStep() {
        return 0;
    }

    public static void AuthorizeSinaWeibo() {
        DesktopConsole.show("share", "Sina Weibo authorisation asked");
    }

    public static void UpdateWeiboString(String text) {
        DesktopConsole.show("share", "Sina Weibo status " + DesktopConsole.quoted(text));
    }

    public static void UpdateWeiboString(String text, String picturePath) {
        DesktopConsole.show("share", "Sina Weibo status " + DesktopConsole.quoted(text)
                + " with picture " + DesktopConsole.quoted(picturePath));
    }

    /** The password is never shown. */
    public static void OpenLoginDialog(String accountName, String password) {
        DesktopConsole.show("dialog", "login, account " + DesktopConsole.quoted(accountName));
    }

    public static void Open91Center() {
        DesktopConsole.show("account", "91 user centre opened");
    }

    public static void Open91BBS() {
        DesktopConsole.show("account", "91 forum opened");
    }

    public static void AccountLogin91() {
        DesktopConsole.show("account", "91 login asked");
    }

    public static void InitShareSDK() {
        DesktopConsole.show("share", "sharing started");
    }

    public static void StopShareSDK() {
        DesktopConsole.show("share", "sharing stopped");
    }

    public static void Sina_Authorize() {
        DesktopConsole.show("share", "Sina authorisation asked");
    }

    public static void Share_Content_To_Platform(
            int platform, String first, String second, String third, String fourth) {
        DesktopConsole.show("share", "platform " + platform + ": " + DesktopConsole.quoted(first)
                + " " + DesktopConsole.quoted(second) + " " + DesktopConsole.quoted(third) + " "
                + DesktopConsole.quoted(fourth));
    }

    /** No platform is authorised on the desktop. */
    public static boolean Is_Share_Authorized(int platform) {
        return false;
    }

    private static File resolve(String path) {
        File file = new File(path);
        return file.isAbsolute() ? file : new File(writableDirectory, path);
    }

    public static native void CallLuaFunction(String name);

    public static native void CallLuaFunctionOnePar(String name, String argument);

    public static native void CallLuaFunctionOneBPar(String name, boolean flag);

    public static native void CallLuaFunctionTwoPar(String name, boolean flag, String argument);

    public static native void CallLuaFunctionVSSS(String name, String first, String second);

    public static native void CallLuaFunctionVSSSS(
            String name, String first, String second, String third);

    public static native boolean CallBooleanLuaFunction(String name);

    public static native String CallStringLuaOnePar(String name, String argument);

    public static native void LoadGameConfig();

    public static native void GetAvailableUserName();

    public static native void Resgist(String name, String password);

    public static native void Login(String name, String password);

    public static native void LoginMD5(String name, String password);

    public static native void LoginCommon(String first, String second, String third, String fourth);

    public static native void LoginCommonEx(String[] values);

    public static native void Get360AccessToken(String code);

    public static native void Login91ToServer(String first, String second, String third);

    public static native boolean Is91OpenPlatform();

    public static native boolean GetBoolUserDefault(String key);

    public static native void SetBoolUserDefault(String key, boolean value);

    public static native void StartLoading();

    public static native void StopLoading();

    public static native int SendCrashReportToServer(String report);
}
