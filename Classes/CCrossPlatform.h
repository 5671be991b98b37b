#pragma once

#include <string>

namespace eng {
class Node;
}

// The native facade through which scripts reach platform services. All
// operations are static (class-level for scripts) and run on the main thread,
// except ReleaseApk, which runs on its caller's thread. Text arguments may be
// null (scripts' nil); they reach Java as null strings unless said otherwise.
//
// The services of other platforms (distribution-platform accounts,
// advertising, analytics) do nothing on this one; scripts still find them,
// with their arguments, in the binding (lua_mobrel_CCrossPlatform.cpp), which
// binds them to one function that accepts and ignores its arguments.
class CCrossPlatform {
public:
    // Registers the script bindings, runs the game configuration script
    // "publicscript/gameconfig" and initialises the account-server addresses.
    static void LoadGameConfig();

    // The loading indicator.
    static void StartLoading(const char* message = "");
    static void StopLoading();
    // StartLoading under a key (null: ""), which becomes the current key.
    static void StartIdxLoading(const char* key, const char* message);
    // StopLoading only when key has the current key's length and bytes; the
    // current key is then "" again. Another key leaves the indicator shown, so a
    // stale stop from another screen does not close this screen's indicator.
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
    // Bytes of GL memory the texture cache's textures take.
    static double GetUsedTextureMemory();
    static double GetUseableMemory();
    static std::string GetDevicesSoleID();
    static std::string GetDeviceInfo();
    // 38.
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
    // Asks the Java side to start extracting the packaged assets; it calls
    // ReleaseApk on a thread of its own.
    static void CheckReleaseApk();
    // Extracts "assets/Image/" of the application package (eng::packagePath())
    // into directory (a '/' is added when it has none): the entry
    // assets/Image/ui/a.png becomes <directory>/Image/ui/a.png, files already
    // there are kept. Any thread. Without a package or a directory (null or
    // "") one log line and nothing else.
    static void ReleaseApk(const char* directory);
    // Tells the Java side that asset extraction progressed.
    static void SetReleasePercent();

    // The text in the engine log and the error log (a null text in neither),
    // then, in every case, the script call stack in the error log.
    static void WriteLuaLog(const char* text);

    // Saves the screen to JH_GetAbsolutePath() + "/" + name and copies it to
    // JH_GetScreenShotDir() + name (replacing a copy there); returns the first
    // path, the one under the writable directory.
    static std::string Cut_Screen_To_File(const char* name);
    // Saves the node drawn on opaque white (width x height) to
    // JH_GetScreenShotDir() + name; returns that path.
    static std::string Cut_Node_To_File(eng::Node* node, const char* name, int width, int height);

    // The text cipher (CDes) under the configured key (GameSettings' DesKey).
    // DESEncrypt gives every cipher byte: the text padded with zero bytes to a
    // multiple of 8, ciphered, zero bytes kept, any length ("" for ""). For a
    // text without zero bytes these are the bytes the earlier form gave where
    // it did not cut them off at a zero byte or 255 bytes. DESDecipher
    // deciphers every byte and drops the trailing zero bytes, i.e. the
    // padding: a text round-trips unless it ends with zero bytes of its own,
    // which go with the padding. Without a configured key both give "" and
    // write one log line (never the key or the text).
    static std::string DESEncrypt(const std::string& text);
    static std::string DESDecipher(const std::string& cipher);

    // Saved-account passwords in their protected form (see SavedAccounts.h).
    static std::string ProtectPassword(const std::string& password);

    // State that no operation reads on this platform (a null text stores "").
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

    // The 91 platform's login: nothing on this platform (the account object
    // calls it; scripts find it with the other ignored services).
    static void AccountLogin91Nd();
};
