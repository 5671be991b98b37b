/*
 * Gives the game one set of static calls for platform services. Most pass straight to a Java call
 * or a global Lua function; the rest add null handling, logging, file paths or ciphering around
 * one. What must last between calls sits in a single FacadeState. The settings have to be loaded
 * before the DES calls, which look up their key each time.
 */
#include "Classes/CCrossPlatform.h"

#include "Classes/CDes.h"
#include "Classes/CHttpLoginAndRegist.h"
#include "Classes/CSpriteBaseFun.h"
#include "Classes/CallLuaFun.h"
#include "Classes/GameSettings.h"
#include "Classes/Global.h"
#include "Classes/JavaCalls.h"
#include "Classes/PasswordProtection.h"
#include "Classes/ReleaseFileDataFromZip.h"
#include "Classes/lua/MobrelScriptModules.h"
#include "engine/base/Log.h"
#include "engine/platform/PackagePath.h"
#include "engine/render/TextureCache.h"

namespace {

// Chinese for "please enter"; stands in when a caller gives a null hint.
const char kDefaultInputHint[] = "请输入";
const int kEngineVersion = 38;
const char kPackagedImages[] = "assets/Image/";

// The facade's process-wide state. Main thread only.
struct FacadeState {
    // The key StartIdxLoading showed the indicator under; "" for none.
    std::string loadingKey;
    // Set by scripts; nothing reads them on this platform.
    std::string deviceName, mac, idfa, idfv, notificationToken;
    float iosVersion = 0;
};

FacadeState& State() {
    // Built on the first call, so it does not depend on the order in which other files' globals
    // are constructed.
    static FacadeState state;
    return state;
}

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

// input ciphered under the configured key, every output byte kept; "" for an
// empty input, and "" with one log line when no key is configured.
std::string Cipher(const std::string& input, bool decrypt, const char* operation) {
    // Looked at before the input, so a missing key is logged even when there is nothing to cipher.
    const std::string& key = GameSettings::Get().DesKey();
    if (key.empty()) {
        eng::log("[qvr] %s: no DES key is configured (%s), nothing ciphered", operation,
                 GameSettings::kFileName);
        return "";
    }
    if (input.empty()) return "";
    // DES works on 8-byte blocks, so the length is rounded up to the next multiple of 8: 13 bytes
    // need 16, 16 stay 16, 17 need 24.
    std::string output((input.size() + 7) / 8 * 8, '\0');
    // A failed run returns "" just as an empty input does; the caller cannot tell them apart from
    // the result.
    if (!CDes::DES_Act(&output[0], input.data(), static_cast<long>(input.size()), key.c_str(),
                       static_cast<int>(key.size()), decrypt))
        return "";
    return output;
}

} // namespace

void CCrossPlatform::LoadGameConfig() {
    // The modules are opened first so that the configuration script can use them, and the account
    // addresses are set up once that script has run.
    OpenMobrelScriptModules();
    sGlobal()->RunLua("publicscript/gameconfig");
    CHttpLoginAndRegist::GetLARObj()->initAddress();
}

void CCrossPlatform::StartLoading(const char* message) {
    eng::log("%s", "[qvr] start loading");
    JH_StartLoading(message ? message : "");
}

void CCrossPlatform::StopLoading() {
    eng::log("%s", "[qvr] stop loading");
    JH_StopLoading();
}

void CCrossPlatform::StartIdxLoading(const char* key, const char* message) {
    // Only the latest key is remembered. After a start under "a" and another under "b", stopping
    // "a" does nothing and stopping "b" takes the indicator down.
    State().loadingKey = TextOrEmpty(key);
    StartLoading(message);
}

void CCrossPlatform::StopIdxLoading(const char* key) {
    // A null key counts as "", which matches when no key is held; such a call therefore stops an
    // indicator shown by plain StartLoading.
    if (TextOrEmpty(key) != State().loadingKey) return;
    StopLoading();
    // Cleared so that a repeated stop with the same key no longer matches and cannot take down an
    // indicator shown since by plain StartLoading.
    State().loadingKey.clear();
}

void CCrossPlatform::OpenLoginDialog(const char* name, const char* password) {
    CallLuaFun("Create_Login_Layer", LUA_RET_NONE, name, password);
}

void CCrossPlatform::OpenRegistDialog(const char* name, const char* password) {
    // Opens the same Lua layer as the login dialog; the extra last argument is what tells
    // registration apart. It is a text, and in Lua every string counts as true, even "false".
    CallLuaFun("Create_Login_Layer", LUA_RET_NONE, name, password, "true");
}

void CCrossPlatform::OpenLoginMsgDlg(const char* message) {
    CallLuaFun("g_set_process_finish", LUA_RET_NONE);
    CallLuaFun("msg_confirm_dialog_regist_and_login", LUA_RET_NONE, message);
}

void CCrossPlatform::OpenRegistMsgDlg(const char* message) {
    CallLuaFun("g_set_process_finish", LUA_RET_NONE);
    CallLuaFun("msg_confirm_dialog", LUA_RET_NONE, message);
}

void CCrossPlatform::OpenInputDialog(int first, int second, const char* text, const char* hint) {
    JH_OpenInputDialog(first, second, text, hint ? hint : kDefaultInputHint);
}

bool CCrossPlatform::Is91OpenPlatform() {
    // Scripts decide this, and they are asked at each call; no answer is cached here.
    return LuaWordToBool(CallLuaFun("G_Is91Platform", LUA_RET_BOOLEAN));
}

bool CCrossPlatform::IsAppStoreOpenPlatform() {
    return LuaWordToBool(CallLuaFun("G_IsAPPStorePlatform", LUA_RET_BOOLEAN));
}

void CCrossPlatform::AccountLogin91() { JH_AccountLogin91(); }

void CCrossPlatform::Open91Center() { JH_Open91Center(); }

void CCrossPlatform::Open91BBS() { JH_Open91BBS(); }

double CCrossPlatform::GetUsedMemory() { return JH_GetUsedMemory(); }

double CCrossPlatform::GetUsedTextureMemory() {
    return static_cast<double>(eng::TextureCache::getInstance()->getCachedTextureMemory());
}

std::string CCrossPlatform::Cut_Screen_To_File(const char* name) {
    std::string file = name ? name : "";
    std::string path = JH_GetAbsolutePath() + "/" + file;
    CSpriteBaseFun::CutScreenToFile(path.c_str());
    // Copies the file the line above produced, so the two must stay in this order. The screenshot
    // directory is joined as it is, without the "/" added for the first path, so any separator
    // must be part of its text. The returned path is that of the first file, not the copy.
    JH_CopyFile(path.c_str(), (JH_GetScreenShotDir() + file).c_str(), true);
    return path;
}

std::string CCrossPlatform::Cut_Node_To_File(eng::Node* node, const char* name, int width,
                                             int height) {
    // Unlike Cut_Screen_To_File, this writes straight into the screenshot directory, and the
    // returned path points there.
    std::string path = JH_GetScreenShotDir() + (name ? name : "");
    CSpriteBaseFun::CutImageToFileByNode(path.c_str(), node, width, height);
    eng::log("[mobrel] Cut_Node_To_File: %s", path.c_str());
    return path;
}

double CCrossPlatform::GetUseableMemory() { return JH_GetUseableMemory(); }

std::string CCrossPlatform::GetDevicesSoleID() { return JH_GetDeviceSoleID(); }

std::string CCrossPlatform::GetDeviceInfo() { return JH_GetDeviceInfo(); }

int CCrossPlatform::GetEngineVersion() { return kEngineVersion; }

void CCrossPlatform::SetNotifications(int id, const char* first, const char* second) {
    JH_SetNotificationAlarm(id, first, second);
}

void CCrossPlatform::CancelNotifications(int id) { JH_CancelNotification(id); }

void CCrossPlatform::ClearIconBadegNumber() { JH_ClearAllNotification(); }

void CCrossPlatform::AuthorizeSinaWeibo() { JH_AuthorizeSinaWeibo(); }

void CCrossPlatform::AuthSinaWeibo() {
    eng::log("%s", "[qvr]Call CCrossPlatform::AuthSinaWeibo");
    // A different Java call from the one AuthorizeSinaWeibo makes; the two are not
    // interchangeable.
    JH_Sina_Authorize();
}

void CCrossPlatform::UpdateWeiboString(const char* text) { JH_UpdateWeiboString(text); }

void CCrossPlatform::UpdateWeiboStrAndPic(const char* text, const char* picturePath) {
    JH_UpdateWeiboStrAndPic(text, picturePath);
}

void CCrossPlatform::InitShareSDK() { JH_InitShareSDK(); }

void CCrossPlatform::StopShareSDK() { JH_StopShareSDK(); }

void CCrossPlatform::Share_Content_To_Platform(int platform, const char* first, const char* second,
                                               const char* third, const char* fourth) {
    JH_Share_Content_To_Platform(platform, first, second, third, fourth);
}

bool CCrossPlatform::IsFileExist(const char* path) { return JH_IsFileExist(path); }

void CCrossPlatform::CheckUpdate(bool flag) { JH_CheckUpdate(flag); }

void CCrossPlatform::CheckReleaseApk() { JH_ReleaseApk(); }

void CCrossPlatform::ReleaseApk(const char* directory) {
    std::string target = TextOrEmpty(directory);
    // Covers a null directory as well, and keeps back() below from being called on an empty
    // string, which is undefined.
    if (target.empty()) {
        eng::log("%s", "[qvr] ReleaseApk: no target directory given, nothing extracted");
        return;
    }
    if (eng::packagePath().empty()) {
        eng::log("%s", "[qvr] ReleaseApk: the application has no package, nothing extracted");
        return;
    }
    // Lets callers give the directory either way: "/data/x" becomes "/data/x/", and "/data/x/"
    // stays as it is.
    if (target.back() != '/') target += '/';
    releaseFileDataFromZip(kPackagedImages, target.c_str());
}

void CCrossPlatform::SetReleasePercent() { JH_SetReleasePercent(); }

void CCrossPlatform::WriteLuaLog(const char* text) {
    if (text) {
        // Passed as an argument rather than as the format, so a '%' in a script's message is
        // printed and not interpreted.
        eng::log("%s", text);
        sGlobal()->WriteErrorLog(text);
    }
    // Outside the test on purpose of order and reach: the call stack follows the message, and is
    // written even when text is null.
    sGlobal()->WriteLuaCallStack(nullptr);
}

std::string CCrossPlatform::DESEncrypt(const std::string& text) {
    // The result is binary and a whole number of blocks: a 5-byte text gives 8 bytes. It may
    // contain zero bytes, so its length must travel with it.
    return Cipher(text, false, "DESEncrypt");
}

std::string CCrossPlatform::DESDecipher(const std::string& cipher) {
    // The erase below starts one past the last non-zero byte: "ab" followed by six zeros is cut to
    // 2 bytes. If all bytes are zero, or there are none, npos + 1 wraps to 0 and the result is "".
    // A text that itself ended in zero bytes comes back without them.
    std::string plain = Cipher(cipher, true, "DESDecipher");
    // The zero bytes that padded the text to whole blocks.
    plain.erase(plain.find_last_not_of('\0') + 1);
    return plain;
}

std::string CCrossPlatform::ProtectPassword(const std::string& password) {
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::ProtectPassword(password);
}

void CCrossPlatform::SetGDeviceName(const char* name) { State().deviceName = TextOrEmpty(name); }

void CCrossPlatform::SetGMac(const char* mac) { State().mac = TextOrEmpty(mac); }

void CCrossPlatform::SetGIDFA(const char* idfa) { State().idfa = TextOrEmpty(idfa); }

void CCrossPlatform::SetGIDFV(const char* idfv) { State().idfv = TextOrEmpty(idfv); }

void CCrossPlatform::SetGNotitoken(const char* token) {
    State().notificationToken = TextOrEmpty(token);
}

void CCrossPlatform::SetGIosVersion(float version) { State().iosVersion = version; }

// From here on the getters return fixed values, whatever the setters above have stored: after
// SetGMac("x"), GetGMac() still gives "".
std::string CCrossPlatform::GetGDeviceName() { return ""; }

std::string CCrossPlatform::GetGMac() { return ""; }

std::string CCrossPlatform::GetGIDFA() { return ""; }

std::string CCrossPlatform::GetGIDFV() { return ""; }

std::string CCrossPlatform::GetGNotitoken() { return ""; }

std::string CCrossPlatform::GetPackageName() { return ""; }

std::string CCrossPlatform::GetLocation_city() { return ""; }

std::string CCrossPlatform::GetMemoryInfo() { return ""; }

float CCrossPlatform::GetGIosVersion() { return 0; }

bool CCrossPlatform::HadUpdated() { return false; }

bool CCrossPlatform::IsYDLogin() { return false; }

void CCrossPlatform::AccountLogin91Nd() {}
