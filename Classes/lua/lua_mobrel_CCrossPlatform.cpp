#include <cstddef>
#include <initializer_list>
#include <utility>

#include "Classes/CCrossPlatform.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/scene/Node.h"

namespace {

using eng::nilTexts;
using Text = eng::TextOrNil;
using Binding = eng::ClassBinding<CCrossPlatform>;

// The forms of the operations whose last arguments may be left out.
void startLoadingWithoutMessage() { CCrossPlatform::StartLoading(""); }
void openInputDialogWithoutHint(int first, int second, const char* text) {
    CCrossPlatform::OpenInputDialog(first, second, text, nullptr);
}
void checkUpdateWithoutFlag() { CCrossPlatform::CheckUpdate(false); }

// The services of other platforms: one function that accepts the arguments
// and does nothing, bound under each of their names.
template <typename... Arguments> void ignored(Arguments...) {}

struct IgnoredOperation {
    const char* name;
    const char* doc;
};

template <typename... Arguments>
void addIgnored(Binding& binding, std::initializer_list<IgnoredOperation> operations) {
    for (const IgnoredOperation& operation : operations)
        binding.function<&ignored<Arguments...>>(operation.name, operation.doc);
}

template <typename T, size_t> using Same = T;
template <size_t... I> constexpr auto ignoredTexts(std::index_sequence<I...>) {
    return &ignored<Same<Text, I>...>;
}
template <size_t Count>
constexpr auto kIgnoredTexts = ignoredTexts(std::make_index_sequence<Count>());

// An ignored operation of Required texts and up to sizeof...(Extra) more.
template <size_t Required, size_t... Extra>
void addIgnoredTexts(Binding& binding, const char* name, const char* doc,
                     std::index_sequence<Extra...>) {
    binding.functionWithDefaults<kIgnoredTexts<Required + Extra>...>(name, Required, doc);
}

void describeIndicatorAndDialogs(Binding& binding) {
    binding
        .doc("The platform's services: device and memory figures, the loading indicator, "
             "dialogs, notifications, sharing, the text cipher and the packaged images. "
             "Other platforms' services (their accounts, advertising, analytics) exist with "
             "their arguments and do nothing.")
        .function<&CCrossPlatform::LoadGameConfig>(
            "LoadGameConfig",
            "register the bindings and run publicscript/gameconfig again (the start-up step)")
        .functionWithDefaults<&startLoadingWithoutMessage, nilTexts<&CCrossPlatform::StartLoading>>(
            "StartLoading", 0, "show the loading indicator with the message (default \"\")")
        .function<&CCrossPlatform::StopLoading>("StopLoading", "hide the loading indicator")
        .function<nilTexts<&CCrossPlatform::StartIdxLoading>>(
            "StartIdxLoading",
            "show the loading indicator under key, which becomes the current key")
        .function<nilTexts<&CCrossPlatform::StopIdxLoading>>(
            "StopIdxLoading", "hide the indicator only when key is the current key; another key "
                              "leaves it shown")
        .function<nilTexts<&CCrossPlatform::OpenLoginDialog>>(
            "OpenLoginDialog", "calls Create_Login_Layer(name, password)")
        .function<nilTexts<&CCrossPlatform::OpenRegistDialog>>(
            "OpenRegistDialog", "calls Create_Login_Layer(name, password, \"true\")")
        .function<nilTexts<&CCrossPlatform::OpenLoginMsgDlg>>(
            "OpenLoginMsgDlg",
            "calls g_set_process_finish(), then msg_confirm_dialog_regist_and_login(message)")
        .function<nilTexts<&CCrossPlatform::OpenRegistMsgDlg>>(
            "OpenRegistMsgDlg", "calls g_set_process_finish(), then msg_confirm_dialog(message)")
        .functionWithDefaults<nilTexts<&openInputDialogWithoutHint>,
                              nilTexts<&CCrossPlatform::OpenInputDialog>>(
            "OpenInputDialog", 3,
            "the Java input dialog (two integers, a text, a hint; no hint or nil: \"请输入\"); "
            "the answer comes to input_callback_function")
        .function<&CCrossPlatform::Is91OpenPlatform>("Is91OpenPlatform", "G_Is91Platform()")
        .function<&CCrossPlatform::IsAppStoreOpenPlatform>("IsAppStoreOpenPlatform",
                                                           "G_IsAPPStorePlatform()");
}

void describePlatformServices(Binding& binding) {
    binding.function<&CCrossPlatform::AccountLogin91>("AccountLogin91", "the 91 platform's login")
        .function<&CCrossPlatform::Open91Center>("Open91Center", "the 91 platform's user centre")
        .function<&CCrossPlatform::Open91BBS>("Open91BBS", "the 91 platform's forum")
        .function<&CCrossPlatform::GetUsedMemory>("GetUsedMemory", "memory in use, MB")
        .function<&CCrossPlatform::GetUsedTextureMemory>(
            "GetUsedTextureMemory", "bytes of GL memory the cached textures take")
        .function<&CCrossPlatform::Cut_Screen_To_File>(
            "Cut_Screen_To_File",
            "file name: save the screen under the writable directory, copy it to the "
            "screenshot directory; the first path")
        .function<&CCrossPlatform::Cut_Node_To_File>(
            "Cut_Node_To_File",
            "node, file name, width, height: save the node on white in the screenshot "
            "directory; that path")
        .function<&CCrossPlatform::GetUseableMemory>("GetUseableMemory",
                                                     "memory still available, MB")
        .function<&CCrossPlatform::GetDevicesSoleID>("GetDevicesSoleID", "the device identifier")
        .function<&CCrossPlatform::GetDeviceInfo>("GetDeviceInfo", "a description of the device")
        .function<&CCrossPlatform::GetEngineVersion>("GetEngineVersion", "38")
        .function<nilTexts<&CCrossPlatform::SetNotifications>>(
            "SetNotifications", "a local notification (id and two texts, as the Java side reads "
                                "them)")
        .function<&CCrossPlatform::CancelNotifications>("CancelNotifications",
                                                        "cancel the notification id")
        .function<&CCrossPlatform::ClearIconBadegNumber>("ClearIconBadegNumber",
                                                         "clear every notification")
        .function<&CCrossPlatform::AuthorizeSinaWeibo>("AuthorizeSinaWeibo",
                                                       "Sina Weibo authorisation")
        .function<&CCrossPlatform::AuthSinaWeibo>("AuthSinaWeibo",
                                                  "Sina authorisation (with a log line)")
        .function<nilTexts<&CCrossPlatform::UpdateWeiboString>>("UpdateWeiboString",
                                                                "post a Sina Weibo status")
        .function<nilTexts<&CCrossPlatform::UpdateWeiboStrAndPic>>(
            "UpdateWeiboStrAndPic", "post a Sina Weibo status with a picture (its path)")
        .function<&CCrossPlatform::InitShareSDK>("InitShareSDK", "start sharing")
        .function<&CCrossPlatform::StopShareSDK>("StopShareSDK", "stop sharing")
        .function<nilTexts<&CCrossPlatform::Share_Content_To_Platform>>(
            "Share_Content_To_Platform", "share to the platform number (four texts)")
        .function<nilTexts<&CCrossPlatform::IsFileExist>>(
            "IsFileExist", "whether the Java side finds the file (relative: in the writable "
                           "directory)")
        .functionWithDefaults<&checkUpdateWithoutFlag, &CCrossPlatform::CheckUpdate>(
            "CheckUpdate", 0, "ask the Java side to check for a new version (flag, default false)")
        .function<&CCrossPlatform::CheckReleaseApk>(
            "CheckReleaseApk", "ask the Java side to extract the packaged images (in the "
                               "background, into its directory: the writable one on the desktop)")
        .function<nilTexts<&CCrossPlatform::ReleaseApk>>(
            "ReleaseApk", "extract the package's assets/Image/ into the directory now (files "
                          "already there are kept)")
        .function<&CCrossPlatform::SetReleasePercent>(
            "SetReleasePercent", "tell the Java side that the extraction progressed")
        .function<nilTexts<&CCrossPlatform::WriteLuaLog>>(
            "WriteLuaLog", "the text to the engine log and error.log (nil: neither), then the "
                           "call stack to error.log")
        .function<&CCrossPlatform::DESEncrypt>(
            "DESEncrypt", "every cipher byte of the text (zero-padded to 8-byte blocks, zero "
                          "bytes kept, any length) under the configured key; \"\" without one")
        .function<&CCrossPlatform::DESDecipher>(
            "DESDecipher", "the deciphered text without the trailing zero bytes (the padding, "
                           "and any the text itself ended with); \"\" without a key")
        .function<&CCrossPlatform::ProtectPassword>(
            "ProtectPassword", "the form a saved account's password is stored in "
                               "(\"password_<n>\"): encrypted under this device's key; \"\" "
                               "when the device has no key");
}

void describeStoredValues(Binding& binding) {
    binding.function<nilTexts<&CCrossPlatform::SetGDeviceName>>("SetGDeviceName", "stored only")
        .function<nilTexts<&CCrossPlatform::SetGMac>>("SetGMac", "stored only")
        .function<nilTexts<&CCrossPlatform::SetGIDFA>>("SetGIDFA", "stored only")
        .function<nilTexts<&CCrossPlatform::SetGIDFV>>("SetGIDFV", "stored only")
        .function<nilTexts<&CCrossPlatform::SetGNotitoken>>("SetGNotitoken", "stored only")
        .function<&CCrossPlatform::SetGIosVersion>("SetGIosVersion", "stored only")
        .function<&CCrossPlatform::GetGDeviceName>("GetGDeviceName", "\"\" on this platform")
        .function<&CCrossPlatform::GetGMac>("GetGMac", "\"\" on this platform")
        .function<&CCrossPlatform::GetGIDFA>("GetGIDFA", "\"\" on this platform")
        .function<&CCrossPlatform::GetGIDFV>("GetGIDFV", "\"\" on this platform")
        .function<&CCrossPlatform::GetGNotitoken>("GetGNotitoken", "\"\" on this platform")
        .function<&CCrossPlatform::GetPackageName>("GetPackageName", "\"\" on this platform")
        .function<&CCrossPlatform::GetLocation_city>("GetLocation_city", "\"\" on this platform")
        .function<&CCrossPlatform::GetMemoryInfo>("GetMemoryInfo", "\"\" on this platform")
        .function<&CCrossPlatform::GetGIosVersion>("GetGIosVersion", "0 on this platform")
        .function<&CCrossPlatform::HadUpdated>("HadUpdated", "false on this platform")
        .function<&CCrossPlatform::IsYDLogin>("IsYDLogin", "false on this platform");
}

void describeIgnored(Binding& binding) {
    binding.function<&CCrossPlatform::AccountLogin91Nd>("AccountLogin91Nd",
                                                        "91 login; nothing on this platform");
    addIgnored<>(
        binding,
        {
            {"SDKinit91", "91 SDK start-up; nothing on this platform"},
            {"AccountMan91", "91 account management; nothing on this platform"},
            {"SDKinitPP", "PP SDK start-up; nothing on this platform"},
            {"AccountLoginPP", "PP login; nothing on this platform"},
            {"OpenPPCenter", "PP user centre; nothing on this platform"},
            {"SDKinitiTools", "iTools SDK start-up; nothing on this platform"},
            {"AccountLoginiTools", "iTools login; nothing on this platform"},
            {"OpeniToolsCenter", "iTools user centre; nothing on this platform"},
            {"LogoutiTools", "iTools logout; nothing on this platform"},
            {"SDKinitXY", "XY SDK start-up; nothing on this platform"},
            {"AccountLoginXY", "XY login; nothing on this platform"},
            {"OpenXYCenter", "XY user centre; nothing on this platform"},
            {"LogoutXY", "XY logout; nothing on this platform"},
            {"SDKinitKuaiYong", "KuaiYong SDK start-up; nothing on this platform"},
            {"AccountLoginKuaiYong", "KuaiYong login; nothing on this platform"},
            {"OpenKuaiYongCenter", "KuaiYong user centre; nothing on this platform"},
            {"LogoutKuaiYong", "KuaiYong logout; nothing on this platform"},
            {"AccountLoginJY", "JY login; nothing on this platform"},
            {"AccountManJY", "JY account management; nothing on this platform"},
            {"OpenJYCenter", "JY user centre; nothing on this platform"},
            {"AccountLoginKAKAO", "KAKAO login; nothing on this platform"},
            {"LogoutKAKAO", "KAKAO logout; nothing on this platform"},
            {"SDKinitAS", "AS SDK start-up; nothing on this platform"},
            {"LoginAS", "AS login; nothing on this platform"},
            {"LogoutAS", "AS logout; nothing on this platform"},
            {"UserCenterAS", "AS user centre; nothing on this platform"},
            {"AccountLoginYD", "YD login; nothing on this platform"},
            {"OpenYDCenter", "YD user centre; nothing on this platform"},
            {"SDKinitTBT", "TBT SDK start-up; nothing on this platform"},
            {"AccountLoginTBT", "TBT login; nothing on this platform"},
            {"OpenTBTUserCenter", "TBT user centre; nothing on this platform"},
            {"LogoutTBT", "TBT logout; nothing on this platform"},
            {"SDKinitBoRui", "BoRui SDK start-up; nothing on this platform"},
            {"AccountLoginBoRui", "BoRui login; nothing on this platform"},
            {"LogoutBoRui", "BoRui logout; nothing on this platform"},
            {"OpenBoRuiCenter", "BoRui user centre; nothing on this platform"},
            {"ResetPlatformLoginInfo", "forget a platform login; nothing on this platform"},
            {"ShowHello", "a platform greeting; nothing on this platform"},
            {"ShowWinAD", "a full-screen advertisement; nothing on this platform"},
            {"ShowBannerAD", "a banner advertisement; nothing on this platform"},
            {"OpenUserFeedBack", "the feedback form; nothing on this platform"},
            {"CloaseWebPage", "close the web page; nothing on this platform"},
            {"CloseApp", "leave the application; nothing on this platform"},
            {"ClearAllNotifi", "clear the notifications; nothing on this platform"},
            {"SetSinaWeiBoUser", "the Sina Weibo user; nothing on this platform"},
            {"CancelAuthSinaWeiBo", "drop the Sina Weibo authorisation; nothing on this platform"},
            {"YM_startSession", "analytics: a session starts; nothing on this platform"},
        });
    addIgnored<bool>(binding,
                     {
                         {"ShowToolBar", "91 tool bar (flag); nothing on this platform"},
                         {"ShowiToolsToolBar", "iTools tool bar (flag); nothing on this platform"},
                         {"ShowXYToolBar", "XY tool bar (flag); nothing on this platform"},
                         {"OpenTBTBBS", "TBT forum (flag); nothing on this platform"},
                     });
    addIgnored<Text>(
        binding,
        {
            {"OpenUrl", "open the address; nothing on this platform"},
            {"CheckMemory", "a memory check; nothing on this platform"},
            {"RequestLocation", "ask for the location; nothing on this platform"},
            {"ScoreWp8", "rate the application; nothing on this platform"},
            {"YM_setUserLevelId", "analytics: the player's level; nothing on this platform"},
            {"YM_startLevel", "analytics: a level starts; nothing on this platform"},
            {"YM_finishLevel", "analytics: a level is done; nothing on this platform"},
            {"YM_failLevel", "analytics: a level failed; nothing on this platform"},
            {"YM_beginLogPageView", "analytics: a page opens; nothing on this platform"},
            {"YM_endLogPageView", "analytics: a page closes; nothing on this platform"},
        });
    addIgnored<Text, Text>(
        binding,
        {
            {"SetServerInfo", "the chosen server for the platform; nothing on this platform"},
            {"SetRoleInfo", "the chosen role for the platform; nothing on this platform"},
            {"YM_OnStart", "analytics: start (key, channel); nothing on this platform"},
            {"YM_event", "analytics: an event; nothing on this platform"},
            {"YM_beginEvent", "analytics: an event begins; nothing on this platform"},
            {"YM_endEvent", "analytics: an event ends; nothing on this platform"},
            {"YM_endEvent_dectionary", "analytics: an event ends; nothing on this platform"},
        });
    addIgnored<double>(binding, {
                                    {"YM_setLogSendInterval",
                                     "analytics: the sending interval; nothing on this platform"},
                                });
    addIgnored<Text, int>(
        binding, {
                     {"YM_logPageView", "analytics: a page and its time; nothing on this platform"},
                 });
    addIgnored<Text, double, double, double, double>(
        binding,
        {
            {"OpenWebPage", "a web page (address, x, y, width, height); nothing on this platform"},
        });
    addIgnoredTexts<1>(binding, "YM_event_dectionary",
                       "analytics: an event with up to six values; nothing on this platform",
                       std::make_index_sequence<7>());
    addIgnoredTexts<2>(binding, "YM_beginEvent_dectionary",
                       "analytics: an event begins, with up to six values; nothing on this "
                       "platform",
                       std::make_index_sequence<7>());
}

} // namespace

const eng::BindingClass& CCrossPlatformBinding() {
    static const eng::BindingClass binding = [] {
        Binding description = mobrelClass<CCrossPlatform>("CCrossPlatform");
        describeIndicatorAndDialogs(description);
        describePlatformServices(description);
        describeStoredValues(description);
        describeIgnored(description);
        return description.build();
    }();
    return binding;
}
