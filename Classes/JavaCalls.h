#pragma once

// The platform services of the application's Java side, one function per
// static Java method. Each may be called on any thread the JNI utility can
// attach. A Java method that is missing (or that throws) makes the call a
// no-op with a neutral result: nothing, false, 0 or "". A null text argument
// reaches Java as a null string; a null Java string result gives "".

#include <string>

// QVRNativeBridge: general platform services.
void SetDirInSDCard(const char* directory);
void JH_DownloadZip();
void JH_CheckUpdate(bool flag);
// Asks the Java side to start extracting the packaged assets.
void JH_ReleaseApk();
// The asset extraction progressed.
void JH_SetReleasePercent();
bool JH_IsFileExist(const char* path);
// The directory the screen is captured into (no trailing '/').
std::string JH_GetAbsolutePath();
// Memory in use by the application, and memory still available, in MB.
double JH_GetUsedMemory();
double JH_GetUseableMemory();
// The device identifier.
std::string JH_GetDeviceSoleID();
std::string JH_GetDeviceInfo();
// The external storage path.
std::string JH_GetSDPath();
// The directory screenshots are copied to (file names are appended).
std::string JH_GetScreenShotDir();
// The path to load a resource from: the downloaded copy if there is one,
// else the packaged path.
std::string JH_GetLoadFilePath(const char* relativePath);
// The application's version.
std::string JH_GetCurVersionString();
int JH_GetUpdateStep();
void JH_AuthorizeSinaWeibo();
void JH_UpdateWeiboString(const char* text);
void JH_UpdateWeiboStrAndPic(const char* text, const char* picturePath);
void JH_OpenLoginDialog(const char* accountName, const char* password);
void JH_Open91Center();
void JH_Open91BBS();
void JH_AccountLogin91();
void JH_InitShareSDK();
void JH_StopShareSDK();
void JH_Sina_Authorize();
void JH_Share_Content_To_Platform(int platform, const char* first, const char* second,
                                  const char* third, const char* fourth);
bool JH_Is_Share_Authorized(int platform);

// BaseFun: file and URL helpers.
void JH_CopyFile(const char* sourcePath, const char* targetPath, bool flag);
std::string JH_Urlencode(const char* text);
// The device's saved-account key: base64 of 32 bytes; "" when the Java side
// has none. Never log it.
std::string JH_GetSavedAccountKey();

// CGameDialog: dialogs and the loading indicator.
void JH_OpenInputDialog(int first, int second, const char* text, const char* hint);
void JH_OpenLoginMsgDlg(const char* message);
void JH_OpenRegistMsgDlg(const char* message);
void JH_OpenRegistDlg(const char* defaultAccountName, const char* defaultPassword);
void JH_StartLoading(const char* message);
void JH_StopLoading();

// CLocalNotification: local notifications (alarms).
void JH_SetNotificationAlarm(int id, const char* first, const char* second);
void JH_CancelNotification(int id);
void JH_ClearAllNotification();
