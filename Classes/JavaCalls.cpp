/*
 * Calls static Java methods through JNI and hands their results back as C++ values. A wrapper
 * gives CallJava the class, method name, signature and arguments; CallJava looks the method up,
 * JavaArguments packs the arguments as jvalues, and Invoke makes the call and converts the result.
 * The compiler cannot compare a signature with the C++ types, so the template's result type must
 * agree with the return code after the bracket, and the arguments with the parameter codes in
 * number, type and order.
 */
#include "Classes/JavaCalls.h"

#include <jni.h>

#include <type_traits>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace {

// JNI class names use slashes where Java source uses dots. These and the method names below must
// match the Java side exactly, or the lookup fails and the call gives its neutral result.
const char kBridge[] = "org/corvalenth/lib/QVRNativeBridge";
const char kBaseFun[] = "org/corvalenth/lib/BaseFun";
const char kDialog[] = "org/corvalenth/lib/CGameDialog";
const char kNotification[] = "org/corvalenth/lib/CLocalNotification";

// The arguments of one call as JNI values; the Java strings made for text
// arguments are deleted with it.
template <size_t N> class JavaArguments {
public:
    // The comma fold runs add() from left to right, so the slots fill in parameter order. For (5,
    // "a", "b") the number takes value slot 0 and the strings slots 1 and 2, while m_strings holds
    // the two strings in its slots 0 and 1.
    template <typename... Args> JavaArguments(JNIEnv* env, Args... args) : m_env(env) {
        (add(args), ...);
    }
    // On a thread attached from native code no return to Java frees local references, so strings
    // left here would pile up until the thread detaches. A null entry has nothing to delete.
    ~JavaArguments() {
        for (size_t i = 0; i < m_stringCount; ++i)
            if (m_strings[i]) m_env->DeleteLocalRef(m_strings[i]);
    }
    // A copy would delete the same local references a second time.
    JavaArguments(const JavaArguments&) = delete;
    JavaArguments& operator=(const JavaArguments&) = delete;

    const jvalue* values() const { return m_values; }

private:
    // The reference is stored twice: in the value array for the call and in m_strings for the
    // destructor.
    void add(const char* text) {
        jstring string = eng::JniHelper::newJavaString(m_env, text);
        m_strings[m_stringCount++] = string;
        m_values[m_valueCount++].l = string;
    }
    void add(int number) { m_values[m_valueCount++].i = number; }
    // Without this overload a bool would be promoted to int and written to the union's i member,
    // while the Z code in a signature reads z.
    void add(bool flag) { m_values[m_valueCount++].z = flag ? JNI_TRUE : JNI_FALSE; }

    JNIEnv* m_env;
    // One spare slot keeps the arrays non-empty for calls without arguments.
    jvalue m_values[N + 1] = {};
    // Counted apart from the values, because only text arguments own a reference to delete.
    jstring m_strings[N + 1] = {};
    size_t m_valueCount = 0;
    size_t m_stringCount = 0;
};

// Calls the static method with the call kind of Result and converts what it
// returns; a Java exception gives Result's neutral value.
template <typename Result>
Result Invoke(const eng::JniMethodInfo& method, const jvalue* arguments) {
    JNIEnv* env = method.env;
    if constexpr (std::is_void_v<Result>) {
        // The A forms of the JNI calls take their arguments as a jvalue array, so one call here
        // serves any parameter list.
        env->CallStaticVoidMethodA(method.classID, method.methodID, arguments);
        // Most JNI functions must not be called while an exception is pending, so it is cleared
        // even though there is no result to replace.
        eng::JniHelper::clearPendingException(env);
    } else if constexpr (std::is_same_v<Result, bool>) {
        jboolean value = env->CallStaticBooleanMethodA(method.classID, method.methodID, arguments);
        // The exception check stands on the left of the && so that it runs even when the value is
        // false.
        return !eng::JniHelper::clearPendingException(env) && value == JNI_TRUE;
    } else if constexpr (std::is_same_v<Result, int>) {
        jint value = env->CallStaticIntMethodA(method.classID, method.methodID, arguments);
        return eng::JniHelper::clearPendingException(env) ? 0 : value;
    } else if constexpr (std::is_same_v<Result, double>) {
        jdouble value = env->CallStaticDoubleMethodA(method.classID, method.methodID, arguments);
        return eng::JniHelper::clearPendingException(env) ? 0 : value;
    } else {
        // The condition depends on Result, so it is evaluated only for a type that reaches this
        // last branch; a wrapper returning float, say, would not compile.
        static_assert(std::is_same_v<Result, std::string>,
                      "results are void, bool, int, double or text");
        // The returned reference gets its owner before the exception check, so both returns below
        // release it.
        eng::JniLocalRef<jstring> value(env, static_cast<jstring>(env->CallStaticObjectMethodA(
                                                 method.classID, method.methodID, arguments)));
        if (eng::JniHelper::clearPendingException(env)) return std::string();
        return eng::JniHelper::toUtf8(env, value.get());
    }
}

// One call of a static Java method: lookup, arguments, call, result, and
// every local reference released.
template <typename Result, typename... Args>
Result CallJava(const char* className, const char* methodName, const char* signature,
                Args... args) {
    eng::JniMethodInfo method;
    if (!eng::JniHelper::getStaticMethodInfo(method, className, methodName, signature))
        return Result();
    // Takes over the class reference from the lookup. It is declared before the arguments, so it
    // is released after them.
    eng::JniLocalRef<jclass> owner(method.env, method.classID);
    // A named object, because its strings must stay alive until Invoke has returned.
    JavaArguments<sizeof...(Args)> arguments(method.env, args...);
    return Invoke<Result>(method, arguments.values());
}

} // namespace

void SetDirInSDCard(const char* directory) {
    // The signature lists the parameter types in brackets, then the return type: here one String
    // in and void out.
    CallJava<void>(kBridge, "SetDirInSDCard", "(Ljava/lang/String;)V", directory);
}

void JH_DownloadZip() { CallJava<void>(kBridge, "DownloadZip", "()V"); }

void JH_CheckUpdate(bool flag) { CallJava<void>(kBridge, "Jni_CheckUpdate", "(Z)V", flag); }

void JH_ReleaseApk() { CallJava<void>(kBridge, "Jni_ReleaseApk", "()V"); }

void JH_SetReleasePercent() { CallJava<void>(kBridge, "Jni_SetReleasePercent", "()V"); }

bool JH_IsFileExist(const char* path) {
    return CallJava<bool>(kBridge, "IfFileExist", "(Ljava/lang/String;)Z", path);
}

std::string JH_GetAbsolutePath() {
    return CallJava<std::string>(kBridge, "GetAbsolutePath", "()Ljava/lang/String;");
}

double JH_GetUsedMemory() { return CallJava<double>(kBridge, "QueryUsedMemory", "()D"); }

double JH_GetUseableMemory() { return CallJava<double>(kBridge, "QueryUseableMemory", "()D"); }

std::string JH_GetDeviceSoleID() {
    return CallJava<std::string>(kBridge, "GetDevicesID", "()Ljava/lang/String;");
}

std::string JH_GetDeviceInfo() {
    return CallJava<std::string>(kBridge, "GetDeviceInfo", "()Ljava/lang/String;");
}

std::string JH_GetSDPath() {
    return CallJava<std::string>(kBridge, "GetSDPathStr", "()Ljava/lang/String;");
}

std::string JH_GetScreenShotDir() {
    return CallJava<std::string>(kBridge, "GetScreenShotDir", "()Ljava/lang/String;");
}

std::string JH_GetLoadFilePath(const char* relativePath) {
    return CallJava<std::string>(kBridge, "GetLoadFilePath",
                                 "(Ljava/lang/String;)Ljava/lang/String;", relativePath);
}

std::string JH_GetCurVersionString() {
    return CallJava<std::string>(kBridge, "GetCurVersionString", "()Ljava/lang/String;");
}

int JH_GetUpdateStep() { return CallJava<int>(kBridge, "GetUpdateStep", "()I"); }

void JH_AuthorizeSinaWeibo() { CallJava<void>(kBridge, "AuthorizeSinaWeibo", "()V"); }

void JH_UpdateWeiboString(const char* text) {
    CallJava<void>(kBridge, "UpdateWeiboString", "(Ljava/lang/String;)V", text);
}

void JH_UpdateWeiboStrAndPic(const char* text, const char* picturePath) {
    // Shares its Java method name with JH_UpdateWeiboString; the signature with two Strings is
    // what selects this overload.
    CallJava<void>(kBridge, "UpdateWeiboString", "(Ljava/lang/String;Ljava/lang/String;)V", text,
                   picturePath);
}

void JH_OpenLoginDialog(const char* accountName, const char* password) {
    CallJava<void>(kBridge, "OpenLoginDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
                   accountName, password);
}

void JH_Open91Center() { CallJava<void>(kBridge, "Open91Center", "()V"); }

void JH_Open91BBS() { CallJava<void>(kBridge, "Open91BBS", "()V"); }

void JH_AccountLogin91() { CallJava<void>(kBridge, "AccountLogin91", "()V"); }

void JH_InitShareSDK() { CallJava<void>(kBridge, "InitShareSDK", "()V"); }

void JH_StopShareSDK() { CallJava<void>(kBridge, "StopShareSDK", "()V"); }

void JH_Sina_Authorize() { CallJava<void>(kBridge, "Sina_Authorize", "()V"); }

void JH_Share_Content_To_Platform(int platform, const char* first, const char* second,
                                  const char* third, const char* fourth) {
    CallJava<void>(kBridge, "Share_Content_To_Platform",
                   "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   platform, first, second, third, fourth);
}

bool JH_Is_Share_Authorized(int platform) {
    return CallJava<bool>(kBridge, "Is_Share_Authorized", "(I)Z", platform);
}

void JH_CopyFile(const char* sourcePath, const char* targetPath, bool flag) {
    // The lower-case first letter matters, since JNI matches method names by case.
    CallJava<void>(kBaseFun, "copyFile", "(Ljava/lang/String;Ljava/lang/String;Z)V", sourcePath,
                   targetPath, flag);
}

std::string JH_Urlencode(const char* text) {
    return CallJava<std::string>(kBaseFun, "GetUrlencode", "(Ljava/lang/String;)Ljava/lang/String;",
                                 text);
}

std::string JH_GetSavedAccountKey() {
    return CallJava<std::string>(kBaseFun, "GetSavedAccountKey", "()Ljava/lang/String;");
}

void JH_OpenInputDialog(int first, int second, const char* text, const char* hint) {
    CallJava<void>(kDialog, "OpenInputDialog", "(IILjava/lang/String;Ljava/lang/String;)V", first,
                   second, text, hint);
}

void JH_OpenLoginMsgDlg(const char* message) {
    CallJava<void>(kDialog, "ShowLoginPopDialog", "(Ljava/lang/String;)V", message);
}

void JH_OpenRegistMsgDlg(const char* message) {
    CallJava<void>(kDialog, "ShowRegistPopDialog", "(Ljava/lang/String;)V", message);
}

void JH_OpenRegistDlg(const char* defaultAccountName, const char* defaultPassword) {
    CallJava<void>(kDialog, "ShowRegistDialogWithDefault",
                   "(Ljava/lang/String;Ljava/lang/String;)V", defaultAccountName, defaultPassword);
}

void JH_StartLoading(const char* message) {
    CallJava<void>(kDialog, "ShowProcessing", "(Ljava/lang/String;)V", message);
}

// The spelling is part of the lookup: changing it here alone would turn the call into a no-op.
void JH_StopLoading() { CallJava<void>(kDialog, "DissmissProcessing", "()V"); }

void JH_SetNotificationAlarm(int id, const char* first, const char* second) {
    CallJava<void>(kNotification, "SetNotificationAlarm",
                   "(ILjava/lang/String;Ljava/lang/String;)V", id, first, second);
}

void JH_CancelNotification(int id) {
    CallJava<void>(kNotification, "CancelNotification", "(I)V", id);
}

void JH_ClearAllNotification() { CallJava<void>(kNotification, "ClearAllNotification", "()V"); }
