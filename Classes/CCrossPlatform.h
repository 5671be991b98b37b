#pragma once

#include <string>

// The native facade through which scripts reach platform services. All
// operations are static (class-level for scripts) and run on the main thread,
// except ReleaseApk, which runs on its caller's thread. Text arguments may be
// null (scripts' nil); they reach Java as null strings unless said otherwise.
class CCrossPlatform {
public:
    // Registers the script bindings, runs the game configuration script
    // "publicscript/gameconfig" and initialises the account-server addresses.
    static void LoadGameConfig();

    // The loading indicator.
    static void StartLoading(const char* message = "");
    static void StopLoading();
    // StartLoading under a key; StopIdxLoading closes it only for the current key.
    static void StartIdxLoading(const char* key, const char* message);
    static void StopIdxLoading(const char* key);

    // Dialogs (script screens through Lua, or Java dialogs).
    static void OpenLoginDialog(const char* name, const char* password);
    static void OpenRegistDialog(const char* name, const char* password);
    static void OpenLoginMsgDlg(const char* message);
    static void OpenRegistMsgDlg(const char* message);
    // A null hint becomes "请输入"; the answer comes through the InputOk entry point.
    static void OpenInputDialog(int first, int second, const char* text,
                                const char* hint = nullptr);

    static bool Is91OpenPlatform();
    static bool IsAppStoreOpenPlatform();
    static void AccountLogin91();
    static void Open91Center();
    static void Open91BBS();

    static double GetUsedMemory();
    static double GetUseableMemory();
    static std::string GetDevicesSoleID();
    static std::string GetDeviceInfo();
    static int GetEngineVersion();

    static void SetNotifications(int id, const char* first, const char* second);
    static void CancelNotifications(int id);
    static void ClearIconBadegNumber();

    static void AuthorizeSinaWeibo();
    static void AuthSinaWeibo();
    static void UpdateWeiboString(const char* text);
    static void UpdateWeiboStrAndPic(const char* text, const char* picturePath);
    static void InitShareSDK();
    static void StopShareSDK();
    static void Share_Content_To_Platform(int platform, const char* first, const char* second,
                                          const char* third, const char* fourth);

    static bool IsFileExist(const char* path);
    static void CheckUpdate(bool flag = false);
    // Asks the Java side to start extracting the packaged assets.
    static void CheckReleaseApk();
    // Extracts "assets/Image/" of the application package into directory.
    static void ReleaseApk(const char* directory);
    // Tells the Java side that asset extraction progressed.
    static void SetReleasePercent();

    // The text in the engine log and the error log, then the script call stack.
    static void WriteLuaLog(const char* text);

    // The text cipher under the configured key: the whole cipher bytes (any
    // length, zero bytes kept); "" when no key is configured.
    static std::string DESEncrypt(const std::string& text);
    static std::string DESDecipher(const std::string& cipher);

    // Saved-account passwords in their protected form (see SavedAccounts.h).
    static std::string ProtectPassword(const std::string& password);

    // State that no operation reads on this platform.
    static void SetGDeviceName(const char* name);
    static void SetGMac(const char* mac);
    static void SetGIDFA(const char* idfa);
    static void SetGIDFV(const char* idfv);
    static void SetGNotitoken(const char* token);
    static void SetGIosVersion(float version);
    // Fixed results on this platform.
    static std::string GetGDeviceName();
    static std::string GetGMac();
    static std::string GetGIDFA();
    static std::string GetGIDFV();
    static std::string GetGNotitoken();
    static std::string GetPackageName();
    static std::string GetLocation_city();
    static std::string GetMemoryInfo();
    static float GetGIosVersion();
    static bool HadUpdated();
    static bool IsYDLogin();

    // Distribution-platform accounts, advertising, analytics: accepted and
    // ignored on this platform.
    static void AccountLogin91Nd();
};
