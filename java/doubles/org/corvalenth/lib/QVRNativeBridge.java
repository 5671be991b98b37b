package org.corvalenth.lib;

import org.corvalenth.testing.CallRecorder;

/** Recording double: every static method the native core calls, noted by CallRecorder. */
public final class QVRNativeBridge {
    private QVRNativeBridge() {}

    public static void SetDirInSDCard(String directory) { CallRecorder.record(directory); }

    public static void DownloadZip() { CallRecorder.record(); }

    public static void Jni_CheckUpdate(boolean flag) { CallRecorder.record(flag); }

    public static void Jni_ReleaseApk() { CallRecorder.record(); }

    public static void Jni_SetReleasePercent() { CallRecorder.record(); }

    public static boolean IfFileExist(String path) { return CallRecorder.recordBoolean(path); }

    public static String GetAbsolutePath() { return CallRecorder.recordText(); }

    public static double QueryUsedMemory() { return CallRecorder.recordDouble(); }

    public static double QueryUseableMemory() { return CallRecorder.recordDouble(); }

    public static String GetDevicesID() { return CallRecorder.recordText(); }

    public static String GetDeviceInfo() { return CallRecorder.recordText(); }

    public static String GetSDPathStr() { return CallRecorder.recordText(); }

    public static String GetScreenShotDir() { return CallRecorder.recordText(); }

    public static String GetLoadFilePath(String relativePath) {
        return CallRecorder.recordText(relativePath);
    }

    public static String GetCurVersionString() { return CallRecorder.recordText(); }

    public static int GetUpdateStep() { return CallRecorder.recordInt(); }

    public static void AuthorizeSinaWeibo() { CallRecorder.record(); }

    public static void UpdateWeiboString(String text) { CallRecorder.record(text); }

    public static void UpdateWeiboString(String text, String picturePath) {
        CallRecorder.record(text, picturePath);
    }

    public static void OpenLoginDialog(String accountName, String password) {
        CallRecorder.record(accountName, password);
    }

    public static void Open91Center() { CallRecorder.record(); }

    public static void Open91BBS() { CallRecorder.record(); }

    public static void AccountLogin91() { CallRecorder.record(); }

    public static void InitShareSDK() { CallRecorder.record(); }

    public static void StopShareSDK() { CallRecorder.record(); }

    public static void Sina_Authorize() { CallRecorder.record(); }

    public static void Share_Content_To_Platform(
            int platform, String first, String second, String third, String fourth) {
        CallRecorder.record(platform, first, second, third, fourth);
    }

    public static boolean Is_Share_Authorized(int platform) {
        return CallRecorder.recordBoolean(platform);
    }
}
